// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The application object: an exception escaping an event handler is shown and the program goes on.
#pragma once

#include <functional>

#include <QApplication>
#include <QProxyStyle>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Where the message of such an exception goes. Until one is set, and after it is cleared with
    // an empty function, the message is shown in a box at once.
    void SetExceptionSink(std::function<void(const QString &)> sink);

private:
    std::function<void(const QString &)> exceptionSink;
};

// Names the application "Jeu de Tavello" (the caption of every message box), gives it its icon and
// sets the look of menus and boxes. Called once, after the application object is made.
void InitApplication();

// Makes the program's pictures (icons, glyphs) available; any number of calls.
void LoadResources();

// The message box of the program: no icon, the application's name as its caption, and wide enough
// for a window manager to show that caption whole. `spoken`, when given, is what a screen reader
// reads of the box in place of its short text.
void ShowMessageBox(QWidget *parent, const QString &text, const QString &spoken = QString());

// The application's style with the look of the original menus and boxes: a checkable menu item
// that is not checked is drawn as a plain item, and dialog buttons carry no icon.
class TStyle : public QProxyStyle {
public:
    explicit TStyle(const QString &baseKey);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
