// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// A window that another X client destroys (xdotool windowclose, xkill's gentler cousins) is closed as
// by its close box: Qt itself only loses the window and would keep the program running without one.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

class TWindowGone : public QAbstractNativeEventFilter {
public:
    // Watches `window`'s X window for as long as this object lives; does nothing off X.
    explicit TWindowGone(QWidget *window);
    ~TWindowGone() override;
    TWindowGone(const TWindowGone &) = delete;
    TWindowGone &operator=(const TWindowGone &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> watched;
};
