// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board's keys: what each key does, and the guard that lets a play key held down play once.
#pragma once

#include <optional>

#include <QList>
#include <QtGlobal>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// What a key press does on the board.
struct TBoardKey {
    enum Action { None, Left, Right, Up, Down, PlayChosen, PlayColumn, ReadThinking };
    Action action = None;
    int column = -1;  // the column (0 to 6) that PlayColumn plays

    bool Plays() const { return action == PlayChosen || action == PlayColumn; }
};

// Left and Right move the chosen column, Return, Enter and Space play it, and the digits 1 to 7
// of the top row and of the keypad play their column, as do on a French keyboard the unshifted
// top row & é " ' ( - è. With Ctrl, Alt or Meta no key is the board's; with Shift only the digits
// are, Shift being how a French keyboard types them. Up and Down go through the chosen column's
// cells, and R reads the machine's latest thinking.
TBoardKey BoardKeyOf(int key, Qt::KeyboardModifiers modifiers);

// Whether the latest press of a key, by its native scan code, was the platform's repeat: for the
// presses that reach the window without their time.
class TKeyRepeatSource {
public:
    virtual bool Repeated(quint32 scanCode) const = 0;

protected:
    ~TKeyRepeatSource() = default;
};

// The play keys pressed, wherever they went, each with the time of its release once seen: a play
// key plays at its first press only, not again until it has been released.
class THeldKeys {
public:
    // Whether `press` of a play key is its first since its release; the key is held from now on.
    bool FirstPress(const QKeyEvent &press);
    // Every event of the application: play keys pressed in other windows than `mainWindow` (a box,
    // a menu), releases, and the application losing the keyboard.
    void Note(const QWidget *mainWindow, const QObject *watched, const QEvent *event);
    // Asked when a press comes without its time; none, no press is taken for a repeat then.
    void UseRepeatSource(const TKeyRepeatSource *source) { repeats = source; }

private:
    struct THeldKey {
        quint64 identity;
        std::optional<quint64> releasedAt;
    };
    QList<THeldKey> held;
    const TKeyRepeatSource *repeats = nullptr;
};
