#pragma once

#include "UnicodeString.h"

#include <cstddef>
#include <string>

// The text domain of the program's catalogues, and where they live.
constexpr char const* TEXT_DOMAIN = "tavir-display";
constexpr char const* CATALOGUE_DIRECTORY = "/usr/share/morvik/locale";
constexpr char const* FALLBACK_LANGUAGE = "en";

// Activates a language code ("en", "de", "zh-cn", ...) for every text looked
// up from now on; an empty code means the fallback language. A code that is
// not a plain language code, and a catalogue that is damaged, leave every
// text in the source language.
void setLanguage(std::string const& code);

// A text and its context, for a text kept in a table and translated when a
// screen needs it. Only translatable() makes one, from two literals: the
// template of the catalogues is extracted from the calls of translatable()
// and getTranslation(), and a text reaching the lookup any other way would
// be missing from every catalogue.
class TranslatableText
{
public:
    char const* getContext() const { return m_context; }
    char const* getText() const { return m_text; }

private:
    constexpr TranslatableText(char const* context, char const* text) : m_context(context), m_text(text) {}

    template <std::size_t CONTEXT_SIZE, std::size_t TEXT_SIZE>
    friend constexpr TranslatableText translatable(char const (&context)[CONTEXT_SIZE],
                                                   char const (&text)[TEXT_SIZE]);

    char const* m_context;
    char const* m_text;
};

template <std::size_t CONTEXT_SIZE, std::size_t TEXT_SIZE>
constexpr TranslatableText translatable(char const (&context)[CONTEXT_SIZE], char const (&text)[TEXT_SIZE])
{
    return TranslatableText(context, text);
}

// The translation of a text under its context such as "@action:button"; the
// text itself when the catalogue has none.
UnicodeString getTranslation(TranslatableText const& text);

template <std::size_t CONTEXT_SIZE, std::size_t TEXT_SIZE>
UnicodeString getTranslation(char const (&context)[CONTEXT_SIZE], char const (&text)[TEXT_SIZE])
{
    return getTranslation(translatable(context, text));
}

// A two-unit duration such as "1h 30min" for a count of seconds; positive
// infinity gives "Time unknown.".
UnicodeString formatTime(double seconds);
