// Lists the translated texts of a compiled catalogue that do not fit the
// place that shows them on the panel, laid out in the language's own fonts:
//
//   translation-fit [--report-only] LANGUAGE CATALOGUE.mo
//
// Exits with 1 when a text does not fit (0 with --report-only, which only
// lists them), and with 2 when the catalogue cannot be read.

#include "Gui/GuiFontFactory.h"
#include "MessageCatalogue.h"
#include "TextFit.h"
#include "TextPlace.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char const* REPORT_ONLY = "--report-only";
constexpr char const* PLACES_FILE = "tools/translation-fit/TextPlace.cpp";

std::string describe(MessageCatalogue::Message const& message)
{
    return message.context + " \"" + message.source + "\" -> \"" + message.translation + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool const reportOnly = !arguments.empty() && arguments.front() == REPORT_ONLY;
    if (reportOnly) {
        arguments.erase(arguments.begin());
    }
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: translation-fit [%s] LANGUAGE CATALOGUE.mo\n", REPORT_ONLY);
        return 2;
    }
    std::string const& language = arguments[0];
    std::string const& path = arguments[1];
    MessageCatalogue const catalogue(path);
    if (catalogue.getState() != MessageCatalogue::State::VALID) {
        std::fprintf(stderr, "translation-fit: %s is %s\n", path.c_str(),
                     catalogue.getState() == MessageCatalogue::State::MISSING ? "missing" : "damaged");
        return 2;
    }
    GuiFontFactory::registerFonts(GuiFontFactory::createFontMap(language));

    std::vector<std::string> faults;
    for (MessageCatalogue::Message const& message : catalogue.getMessages()) {
        TextPlace const* place = TextPlace::find(message.context, message.source);
        if (place == nullptr) {
            faults.push_back(describe(message) + ": no place is known for the context; add it to " +
                             PLACES_FILE);
            continue;
        }
        for (std::string const& fault : TextFit::check(UnicodeString(message.translation), *place)) {
            faults.push_back(describe(message) + ": " + fault);
        }
    }

    std::size_t const count = catalogue.getMessages().size();
    if (faults.empty()) {
        std::printf("%s: all %zu translated texts fit.\n", language.c_str(), count);
        return 0;
    }
    std::printf("%s: %zu fault(s) in %zu translated texts:\n", language.c_str(), faults.size(), count);
    for (std::string const& fault : faults) {
        std::printf("  %s\n", fault.c_str());
    }
    return reportOnly ? 0 : 1;
}
