// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// An argument as the tools' error messages show it: safe for a terminal, on one line, short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// At most this many bytes of an argument are shown; a longer one is cut and marked with an ellipsis.
constexpr std::size_t QUOTED_BYTES = 40;

// 'argument' in single quotes; control bytes, DEL and bytes above 0x7F as \xNN.
std::string QuoteArgument(std::string_view argument);
