// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// While an open menu holds the keyboard, X sends every key to the menu's popup, also the keys already
// on their way when the menu closes, and Qt drops those once the popup is gone: the Alt of Alt+F4
// closes an open menu, and the F4 then reached no window. Such keys go to the main window, which has
// the keyboard again.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

class TStrayKeys : public QAbstractNativeEventFilter {
public:
    // Hands `window` the keys of its hidden X windows for as long as this object lives; does nothing
    // off X.
    explicit TStrayKeys(QWidget *window);
    ~TStrayKeys() override;
    TStrayKeys(const TStrayKeys &) = delete;
    TStrayKeys &operator=(const TStrayKeys &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> mainWindow;
};
