// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window's own colours, which no palette changes.
#pragma once

#include <QColor>

// The column numbers' boxes and the embossed title's letters.
inline const QColor SILVER(192, 192, 192);
inline const QColor RED_STONE(255, 0, 0);
inline const QColor YELLOW_STONE(255, 255, 0);
