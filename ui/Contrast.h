// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Text colours that stay readable on whatever the desktop's palette puts behind them, by the
// contrast that WCAG 2 defines (AA: 4.5 to 1 for text of the window's size).
#pragma once

#include <functional>

#include <QColor>

constexpr double READABLE_CONTRAST = 4.5;
// What a colour that had to change aims at (AAA): a small font's antialiased strokes never quite
// reach their pen's colour, and a pen just at 4.5 paints text below it.
constexpr double CHOSEN_CONTRAST = 7;

// WCAG 2's contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor &one, const QColor &other);

// `wanted` itself when it is readable on `background`; otherwise `wanted` blended with white or black,
// whichever stands out more from `background`, just far enough to reach CHOSEN_CONTRAST, so that it
// keeps its hue (a lighter blue on a dark window).
QColor ReadableOn(const QColor &wanted, const QColor &background);
// The first blend of `wanted` with white or black, as ReadableOn chooses the extreme, that `enough`
// takes; the extreme itself when none does.
QColor BlendedUntil(const QColor &wanted, const QColor &background, const std::function<bool(const QColor &)> &enough);
