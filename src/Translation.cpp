#include "Translation.h"

#include "MessageCatalogue.h"
#include "Platform.h"
#include "Variant.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <libintl.h>

namespace {

// gettext's separator between a message context and the message.
constexpr char CONTEXT_SEPARATOR = '\x04';
constexpr char const* CHARACTER_LOCALE = "C.UTF-8";
// Each of these set in the environment would win over LANG: LC_ALL=C or
// LC_MESSAGES=C makes the C library ignore LANGUAGE altogether.
constexpr char const* LOCALE_VARIABLES[] = {
    "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",        "LC_TIME", "LC_COLLATE",
    "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",          "LC_NAME", "LC_ADDRESS",
    "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
};

// Whether the active language has a sound catalogue; without one every text
// stays in the source language and the C library never reads a file.
bool catalogueInUse = false;

// Letters, digits, "-" and "_" only: anything else (a "/", a ":" list, a
// codeset) would let the C library read other files than the ones checked.
bool isLanguageCode(std::string const& code)
{
    if (code.empty()) {
        return false;
    }
    for (char const c : code) {
        bool const letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

std::string catalogueFile(std::string const& language)
{
    return std::string(CATALOGUE_DIRECTORY) + "/" + language + "/LC_MESSAGES/" + TEXT_DOMAIN + ".mo";
}

// The C library reads the catalogue of "pt_BR" and, failing that, the one of
// "pt": damaged when one of them is, valid when one of them is.
MessageCatalogue::State catalogueState(std::string const& language)
{
    std::vector<std::string> candidates{language};
    std::size_t const territory = language.find('_');
    if (territory != std::string::npos) {
        candidates.push_back(language.substr(0, territory));
    }
    MessageCatalogue::State result = MessageCatalogue::State::MISSING;
    for (std::string const& candidate : candidates) {
        std::string const file = catalogueFile(candidate);
        MessageCatalogue::State const state = MessageCatalogue(file).getState();
        if (state == MessageCatalogue::State::DAMAGED) {
            std::printf("Ignoring the damaged catalogue %s\n", file.c_str());
            return state;
        }
        if (state == MessageCatalogue::State::VALID) {
            result = state;
        }
    }
    return result;
}

} // namespace

void setLanguage(std::string const& code)
{
    std::string language = code.empty() ? FALLBACK_LANGUAGE : code;
    if (!isLanguageCode(language)) {
        std::printf("Ignoring the language code '%s'\n", language.c_str());
        language = FALLBACK_LANGUAGE;
    }
    setenv("LANGUAGE", language.c_str(), 1);
    setenv("LANG", CHARACTER_LOCALE, 1);
    for (char const* variable : LOCALE_VARIABLES) {
        unsetenv(variable);
    }
    if (std::setlocale(LC_ALL, "") == nullptr) {
        std::printf("The locale %s is missing: texts stay untranslated\n", CHARACTER_LOCALE);
    }
    bindtextdomain(TEXT_DOMAIN, Platform::hostPath(CATALOGUE_DIRECTORY).c_str());
    // Every text is decoded as UTF-8, whatever the character locale.
    bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
    textdomain(TEXT_DOMAIN);
    catalogueInUse = catalogueState(language) == MessageCatalogue::State::VALID;
    std::printf("Selected language: %s\n", catalogueInUse ? gettext(language.c_str()) : language.c_str());
}

UnicodeString getTranslation(TranslatableText const& text)
{
    if (!catalogueInUse) {
        return UnicodeString(text.getText());
    }
    std::string key(text.getContext());
    key += CONTEXT_SEPARATOR;
    key += text.getText();
    char const* const translated = gettext(key.c_str());
    return key == translated ? UnicodeString(text.getText()) : UnicodeString(translated);
}

UnicodeString formatTime(double seconds)
{
    if (std::isinf(seconds) && seconds > 0) {
        return getTranslation("@info:tooltip", "Time unknown.");
    }
    // NaN reads as no time at all; anything beyond 32 bits is held at the edge.
    int total = 0;
    if (!std::isnan(seconds)) {
        total = static_cast<int>(std::fmax(std::fmin(std::trunc(seconds), 2147483647.0), -2147483648.0));
    }
    int const days = total / 86400;
    int const hours = (total / 3600) % 24;
    int const minutes = (total / 60) % 60;
    int const secs = total % 60;

    UnicodeString const dayUnit = getTranslation("@info:tooltip days", "d");
    UnicodeString const hourUnit = getTranslation("@info:tooltip hours", "h");
    UnicodeString const minuteUnit = getTranslation("@info:tooltip minutes", "min");
    UnicodeString const secondUnit = getTranslation("@info:tooltip seconds", "s");

    int majorValue = minutes;
    int minorValue = secs;
    UnicodeString majorUnit = minuteUnit;
    UnicodeString minorUnit = secondUnit;
    if (days > 0) {
        majorValue = days;
        majorUnit = dayUnit;
        minorValue = hours;
        minorUnit = hourUnit;
    } else if (hours != 0 || minutes > 30) {
        majorValue = hours;
        majorUnit = hourUnit;
        minorValue = minutes;
        minorUnit = minuteUnit;
    }
    std::map<std::string, Variant> const values = {
        {"major_value", Variant(majorValue)},
        {"major_unit", Variant(majorUnit.toUtf8())},
        {"minor_value", Variant(minorValue)},
        {"minor_unit", Variant(minorUnit.toUtf8())},
    };
    return UnicodeString("{major_value}{major_unit} {minor_value}{minor_unit}").formatMap(values);
}
