// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "BoardKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <iterator>

#include "engine.h"

namespace {

// Keys of the unshifted top row of a French keyboard, in the order of the digits 1 to 7 they carry.
constexpr int FRENCH_TOP_ROW[COLUMNS] = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe,
                                         Qt::Key_ParenLeft, Qt::Key_Minus,  Qt::Key_Egrave};

// Set in a held key's identity when the platform gave no scan code (keys a program sends itself),
// to tell the Qt key it then holds from a scan code.
constexpr quint64 QT_KEY_IDENTITY = quint64(1) << 32;

// One physical key, the same in its press and its release whatever the modifiers do in between.
quint64 KeyIdentity(const QKeyEvent &event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : QT_KEY_IDENTITY | quint32(event.key());
}

}  // namespace

TBoardKey BoardKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's arrows, digits and Enter carry the keypad modifier; Ctrl, Alt and Meta make
    // shortcuts and menu accelerators.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_7) {
        return {TBoardKey::PlayColumn, key - Qt::Key_1};
    }
    // With Shift the other keys' characters come from other keys of other keyboards (Shift+7
    // gives & on a US one).
    if (modifiers & Qt::ShiftModifier) {
        return {};
    }
    switch (key) {
    case Qt::Key_Left:
        return {TBoardKey::Left};
    case Qt::Key_Right:
        return {TBoardKey::Right};
    case Qt::Key_Up:
        return {TBoardKey::Up};
    case Qt::Key_Down:
        return {TBoardKey::Down};
    case Qt::Key_R:
        return {TBoardKey::ReadThinking};
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return {TBoardKey::PlayChosen};
    default:
        break;
    }
    const int *const end = std::end(FRENCH_TOP_ROW);
    const int *const found = std::find(std::begin(FRENCH_TOP_ROW), end, key);
    return found == end ? TBoardKey{} : TBoardKey{TBoardKey::PlayColumn, int(found - std::begin(FRENCH_TOP_ROW))};
}

bool THeldKeys::FirstPress(const QKeyEvent &press)
{
    if (press.isAutoRepeat()) {
        return false;
    }
    const quint64 identity = KeyIdentity(press);
    for (THeldKey &key : held) {
        if (key.identity == identity) {
            // X repeats a held key as a release and a press at the same time, which Qt reports as
            // such, not as a repeat, when the press had not come in yet at the release. Keys with
            // no scan code do not come from a keyboard, and may come within the same millisecond.
            bool released =
                key.releasedAt.has_value() && (*key.releasedAt != press.timestamp() || press.nativeScanCode() == 0);
            if (press.timestamp() == 0 && press.nativeScanCode() != 0) {
                // A copy handed on while a screen reader listens to the keys, without X's time;
                // the release of a key that closed a box may not come at all.
                released = repeats == nullptr || !repeats->Repeated(press.nativeScanCode());
            }
            key.releasedAt.reset();
            return released;
        }
    }
    held.append({identity, std::nullopt});
    return true;
}

void THeldKeys::Note(const QWidget *mainWindow, const QObject *watched, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A play key pressed in a box or a menu and held once it has closed plays nothing.
        const auto *press = static_cast<const QKeyEvent *>(event);
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (widget != nullptr && widget->window() != mainWindow &&
            BoardKeyOf(press->key(), press->modifiers()).Plays()) {
            FirstPress(*press);
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *release = static_cast<const QKeyEvent *>(event);
        if (release->isAutoRepeat()) {
            break;
        }
        for (THeldKey &key : held) {
            if (key.identity == KeyIdentity(*release)) {
                key.releasedAt = release->timestamp();
            }
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        // The releases now go to another program.
        held.clear();
        break;
    default:
        break;
    }
}
