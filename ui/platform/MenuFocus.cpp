// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "MenuFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;

bool StrayFocus(const QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus || qobject_cast<QMenu *>(QApplication::activePopupWidget()) == nullptr) {
        return false;
    }
    const QObject *focused = event->object();
    return qobject_cast<const QMenu *>(focused) == nullptr && qobject_cast<const QMenuBar *>(focused) == nullptr;
}

void PassOnUnlessStray(QAccessibleEvent *event)
{
    if (StrayFocus(event)) {
        return;
    }
    // With no handler of its own, Qt hands the event to its screen-reader bridge.
    QAccessible::installUpdateHandler(previousHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessStray);
}

}  // namespace

TMenuFocus::TMenuFocus() { previousHandler = QAccessible::installUpdateHandler(PassOnUnlessStray); }

TMenuFocus::~TMenuFocus() { QAccessible::installUpdateHandler(previousHandler); }
