#pragma once

#include "UnicodeString.h"

#include <string>

// The text domain of the program's catalogues, and where they live.
constexpr char const* TEXT_DOMAIN = "tavir-display";
constexpr char const* CATALOGUE_DIRECTORY = "/usr/share/morvik/locale";
constexpr char const* FALLBACK_LANGUAGE = "en";

// Activates a language code ("en", "de", "zh-cn", ...) for every text looked
// up from now on; an empty code means the fallback language.
void setLanguage(std::string const& code);

// The translation of text under a context such as "@action:button"; the text
// itself when the catalogue has none.
UnicodeString getTranslation(char const* context, char const* text);

// A two-unit duration such as "1h 30min" for a count of seconds; positive
// infinity gives "Time unknown.".
UnicodeString formatTime(double seconds);
