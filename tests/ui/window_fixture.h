// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The fixture of the main window's tests under the offscreen platform: a new window for each test,
// and the means to look at it and to act inside its thinks. Thinks are capped at a small depth so
// that games take milliseconds and always go the same way, except where a test needs the clock.
#pragma once

#include <functional>
#include <stdexcept>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "Application.h"
#include "FmMain_.h"
#include "window_helpers.h"

inline const QColor BACKGROUND(132, 116, 243);
inline const QColor BLACK(0, 0, 0);
inline const QColor SILVER(192, 192, 192);
inline const QColor RED_STONE(255, 0, 0);
inline const QColor YELLOW_STONE(255, 255, 0);

inline QPoint ColumnCentre(int column) { return QPoint(45 + 50 * column, 190); }

// The board with its grid and the column numbers, in client pixels.
inline const QRect BOARD_AREA(18, 38, 354, 324);
// The position "4" capped at this depth: its last iteration is long (4 M of its 5.3 M nodes).
inline constexpr int LONG_THINK_DEPTH = 14;
// The depth of every other think: a few milliseconds.
inline constexpr int SHORT_THINK_DEPTH = 3;

// Throws from its event handler when it receives THROW_EVENT.
inline const QEvent::Type THROW_EVENT = QEvent::Type(QEvent::User + 1);
inline const char *const THROWN_MESSAGE = "Erreur dans un gestionnaire";
class Thrower : public QObject {
public:
    int thrown = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == THROW_EVENT) {
            ++thrown;
            throw std::runtime_error(THROWN_MESSAGE);
        }
        return QObject::event(e);
    }
};

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }
    void init()
    {
        w = new TFmMain;
        QVERIFY(w->TableCreated());
        w->engine.depthCap = SHORT_THINK_DEPTH;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanup()
    {
        delete w;
        w = nullptr;
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

protected:
    QImage Painted() const { return w->screen()->grabWindow(w->winId()).toImage(); }
    // A point of the client area in the window's painted image.
    QColor PaintedAt(const QImage &image, int x, int y) const
    {
        const QPoint at = w->client->mapTo(w, QPoint(x, y));
        return image.pixelColor(at);
    }
    // Runs `action` once, inside iteration `depth` of the next think, at a poll of the search (the
    // best line shown is still that of the iteration before).
    void AtMidIteration(int depth, std::function<void()> action)
    {
        auto *timer = new QTimer(w);
        timer->setInterval(0);
        const QString previous = QStringLiteral("Niveau %1 /").arg(depth - 1);
        connect(timer, &QTimer::timeout, timer, [this, timer, action, depth, previous] {
            if (w->Thinking() && w->engine.iterDepth == depth && w->LblVariante->text().startsWith(previous)) {
                timer->stop();
                action();
            }
        });
        timer->start();
    }
    // Runs `action` once, at the first pause of the next think.
    void AtFirstPause(std::function<void()> action)
    {
        auto *timer = new QTimer(w);
        timer->setInterval(0);
        connect(timer, &QTimer::timeout, timer, [this, timer, action] {
            if (w->Thinking()) {
                timer->stop();
                action();
            }
        });
        timer->start();
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(w->client, button, {}, QPoint(x, y));
    }

    TFmMain *w = nullptr;
};

// As QTEST_MAIN, with the program's own application object, which handles exceptions in handlers.
#define WINDOW_TEST_MAIN(TestClass)                      \
    int main(int argc, char *argv[])                     \
    {                                                    \
        TApplication application(argc, argv);            \
        application.setAttribute(Qt::AA_Use96Dpi, true); \
        QTEST_SET_MAIN_SOURCE_PATH                       \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
