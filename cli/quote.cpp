// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "quote.h"

namespace {

// Copies printable ASCII as it is and writes other bytes as two hex digits, cutting the argument
// first, so the 40-byte limit counts input bytes and the quoted text can be longer.
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char LAST_PRINTABLE = 0x7E;
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr unsigned NIBBLE_BITS = 4;
constexpr unsigned NIBBLE_MASK = 0xF;
constexpr std::string_view ELLIPSIS = "\u2026";

}  // namespace

std::string QuoteArgument(std::string_view argument)
{
    const std::string_view shown = argument.substr(0, QUOTED_BYTES);
    std::string quoted = "'";
    for (const char c : shown) {
        // Unsigned, so that 0xE9 is not negative where char is signed; it gives \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= FIRST_PRINTABLE && byte <= LAST_PRINTABLE) {
            quoted += c;
        } else {
            quoted += "\\x";
            quoted += HEX_DIGITS[byte >> NIBBLE_BITS];
            quoted += HEX_DIGITS[byte & NIBBLE_MASK];
        }
    }
    if (shown.size() < argument.size())
        quoted += ELLIPSIS;
    quoted += '\'';
    return quoted;
}
