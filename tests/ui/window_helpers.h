// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// What the window tests share: stones counted, boxes closed as they open, a board set up by hand.
#pragma once

#include <cstring>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "FmMain_.h"

inline int Stones(const TEngine &engine, std::uint8_t colour)
{
    int count = 0;
    for (int n = 1; n <= CELLS; ++n) {
        count += engine.cells[n] == colour;
    }
    return count;
}

// Closes every message box as soon as it is up (from a click, from the hook or inside a think),
// writing down its caption, text and look, and whether `window` was thinking then.
class BoxCloser : public QObject {
public:
    QStringList texts;
    QStringList captions;
    QList<int> widths;
    QList<bool> okIcons;
    QList<bool> duringThink;
    QList<int> stonesOnBoard;

    explicit BoxCloser(const TFmMain *window = nullptr)
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [this, window] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible()) {
                captions << box->windowTitle();
                texts << box->text();
                widths << box->width();
                okIcons << !box->button(QMessageBox::Ok)->icon().isNull();
                duringThink << (window != nullptr && window->Thinking());
                stonesOnBoard << (window != nullptr ? Stones(window->engine, RED) + Stones(window->engine, YELLOW) : 0);
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start();
    }

private:
    QTimer timer;
};

// Writes the stones of `moves` (columns 1..7, red first) straight into an empty board, as if the
// game had gone that way, with the person to move.
inline void SetBoard(TEngine &engine, const char *moves)
{
    std::memset(engine.cells, EMPTY, sizeof engine.cells);
    for (int c = 0; c < COLUMNS; ++c) {
        engine.colTop[c] = std::int16_t(c + 1);
    }
    std::uint8_t colour = RED;
    for (const char *m = moves; *m != '\0'; ++m) {
        const int column = *m - '1';
        engine.cells[engine.colTop[column]] = colour;
        engine.colTop[column] = std::int16_t(engine.colTop[column] + COLUMNS);
        colour = OtherColour(colour);
    }
    engine.moveNumber = std::int16_t(std::strlen(moves));
    engine.humanToMove = 1;
}
