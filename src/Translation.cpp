#include "Translation.h"

#include "Platform.h"
#include "Variant.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <libintl.h>

namespace {
// gettext's separator between a message context and the message.
constexpr char CONTEXT_SEPARATOR = '\x04';
} // namespace

void setLanguage(std::string const& code)
{
    std::string const language = code.empty() ? FALLBACK_LANGUAGE : code;
    setenv("LANGUAGE", language.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
    bindtextdomain(TEXT_DOMAIN, Platform::hostPath(CATALOGUE_DIRECTORY).c_str());
    textdomain(TEXT_DOMAIN);
    std::printf("Selected language: %s\n", gettext(language.c_str()));
}

UnicodeString getTranslation(char const* context, char const* text)
{
    std::string key(context);
    key += CONTEXT_SEPARATOR;
    key += text;
    char const* const translated = gettext(key.c_str());
    return key == translated ? UnicodeString(text) : UnicodeString(translated);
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
