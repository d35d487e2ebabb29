/*
 * Converts text between Windows-1252 bytes and QString one character at a time, through the
 * code-page mapping of base/cp1252.
 */
#include "surface/qt_text.h"

#include <QList>

#include "base/cp1252.h"

QString from_cp1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        text += QChar(static_cast<char16_t>(cp1252_to_unicode(static_cast<unsigned char>(c))));
    return text;
}

std::string to_cp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Walking code points rather than UTF-16 units makes a character outside the basic plane one
    // '?', not two.
    for (char32_t cp : text.toUcs4()) {
        const auto byte = unicode_to_cp1252(cp);
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

std::optional<char> cp1252_char(char32_t code_point)
{
    if (const auto byte = unicode_to_cp1252(code_point))
        return static_cast<char>(*byte);
    return std::nullopt;
}
