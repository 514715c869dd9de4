// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The exit statuses of tavello and tavello-bench, besides 0 for success.
#pragma once

namespace exit_status {

// The program could not do what it was asked: no display, no memory for the table, an answer
// that could not be written, an error at start-up.
inline constexpr int FAILED = 1;
// The command line was refused.
inline constexpr int USAGE = 2;

}  // namespace exit_status
