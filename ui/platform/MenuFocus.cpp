// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "MenuFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {

// About the time espeak takes to say a menu's name ("Fichier.", 0.78 s) at Orca's default rate.
constexpr int MENU_NAME_SPOKEN_MS = 800;

QAccessible::UpdateHandler previousHandler = nullptr;

// The menu bar's item told in this pass of events, and the item of its menu held back after it.
bool menuBarItemJustTold = false;
QPointer<QMenu> heldMenu;
int heldItem = -1;
QTimer *heldItemRelease = nullptr;

bool StrayFocus(const QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus || qobject_cast<QMenu *>(QApplication::activePopupWidget()) == nullptr) {
        return false;
    }
    const QObject *focused = event->object();
    return qobject_cast<const QMenu *>(focused) == nullptr && qobject_cast<const QMenuBar *>(focused) == nullptr;
}

void PassOn(QAccessibleEvent *event);

void ForgetMenuBarItem() { menuBarItemJustTold = false; }

void PassOnUnlessStray(QAccessibleEvent *event)
{
    if (StrayFocus(event)) {
        return;
    }
    if (event->type() == QAccessible::Focus) {
        heldMenu = nullptr;
        heldItemRelease->stop();
        auto *menu = qobject_cast<QMenu *>(event->object());
        if (menu != nullptr && menuBarItemJustTold) {
            // Told at once, the item would make both Orcas drop the menu's name: it is told once
            // the name has been heard.
            heldMenu = menu;
            heldItem = event->child();
            heldItemRelease->start();
            return;
        }
        if (qobject_cast<QMenuBar *>(event->object()) != nullptr && !menuBarItemJustTold) {
            menuBarItemJustTold = true;
            QMetaObject::invokeMethod(heldItemRelease, ForgetMenuBarItem, Qt::QueuedConnection);
        }
    }
    PassOn(event);
}

void PassOn(QAccessibleEvent *event)
{
    // With no handler of its own, Qt hands the event to its screen-reader bridge.
    QAccessible::installUpdateHandler(previousHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessStray);
}

void TellHeldItem()
{
    QMenu *menu = heldMenu;
    heldMenu = nullptr;
    // Not if the menu has closed or the person has moved on meanwhile.
    if (menu == nullptr || QApplication::activePopupWidget() != menu || menu->activeAction() == nullptr ||
        menu->actions().indexOf(menu->activeAction()) != heldItem) {
        return;
    }
    QAccessibleEvent focus(menu, QAccessible::Focus);
    focus.setChild(heldItem);
    PassOn(&focus);
}

}  // namespace

TMenuFocus::TMenuFocus()
{
    heldItemRelease = new QTimer;
    heldItemRelease->setSingleShot(true);
    heldItemRelease->setInterval(MENU_NAME_SPOKEN_MS);
    QObject::connect(heldItemRelease, &QTimer::timeout, heldItemRelease, TellHeldItem);
    previousHandler = QAccessible::installUpdateHandler(PassOnUnlessStray);
}

TMenuFocus::~TMenuFocus()
{
    QAccessible::installUpdateHandler(previousHandler);
    delete heldItemRelease;
    heldItemRelease = nullptr;
    heldMenu = nullptr;
    menuBarItemJustTold = false;
}
