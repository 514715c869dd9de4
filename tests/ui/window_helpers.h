// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// What the window tests share: stones counted, boxes closed as they open, a position set up.
#pragma once

#include <string>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "FmMain_.h"
#include "position.h"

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
    // What a screen reader reads of the box beyond its caption: its label's name, then its
    // description after " + " where it has one (Orca 43 would read both).
    QStringList spoken;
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
                auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                const QString description = box->accessibleDescription();
                spoken << (label != nullptr ? QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name)
                                            : QString()) +
                              (description.isEmpty() ? QString() : QStringLiteral(" + ") + description);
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

// Sets up `moves` (columns 1..7 played from the empty board, red first; empty for the empty board)
// through the position set-up that the engine tests share, keeping the sides of the game in
// progress, with the person to move. Returns what is wrong with `moves`, or an empty string.
inline QString SetUpGamePosition(TEngine &engine, const QString &moves)
{
    const std::uint8_t person = engine.humanColor;
    const std::string problem = SetUpPosition(engine, moves.isEmpty() ? "-" : moves.toStdString());
    engine.humanColor = person;
    engine.machineColor = OtherColour(person);
    engine.SetWindowScores(engine.humanColor, engine.machineColor);
    engine.humanToMove = 1;
    return QString::fromStdString(problem);
}
