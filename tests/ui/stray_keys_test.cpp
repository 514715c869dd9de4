// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The keys that X still sends to a popup Qt has hidden go to the main window; every other event, and
// every key for a window on the screen, passes as it came.
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <xcb/xproto.h>

#include "ClosedMenuKeys.h"

namespace {

// X leaves the top three bits of a resource id clear, so a value with bits 29 and 30 set can't
// belong to a real window.
constexpr xcb_window_t NO_WINDOW_OF_OURS = 0x7fff0001;
// X sets this bit in the response type of an event made with SendEvent: a key press, 2, then
// arrives as 0x82.
constexpr quint8 SENT_BY_ANOTHER_CLIENT = 0x80;
constexpr quint8 F4_KEYCODE = 70;  // on a PC keyboard

enum class Target { MainWindow, HiddenPopup, ShownPopup, UnknownWindow };

}  // namespace

// Has to stand at global scope, outside the unnamed namespace, because it specialises a Qt
// template; the data table stores Target values through it.
Q_DECLARE_METATYPE(Target)

class StrayKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        window->show();
        hidden = std::make_unique<QMenu>(window.get());
        hidden->addAction(QStringLiteral("Quitter"));
        // Showing the menu creates its native window, and hiding it keeps that window, so the
        // popup has an id while off the screen.
        hidden->popup(window->mapToGlobal(QPoint(10, 10)));
        hidden->hide();
        shown = std::make_unique<QMenu>(window.get());
        shown->addAction(QStringLiteral("Niveau"));
        shown->popup(window->mapToGlobal(QPoint(20, 20)));
        // Without a native window the id would be 0, and the hidden popup's rows would no longer
        // test a popup.
        QVERIFY(hidden->internalWinId() != 0);
        QVERIFY(shown->isVisible());
    }

    void cleanup()
    {
        // The menus are children of the window and go first: deleting the window would delete them
        // too, and their pointers would then free them again.
        shown.reset();
        hidden.reset();
        window.reset();
    }

    void HandsOnWhatNoShownWindowTakes_data()
    {
        QTest::addColumn<quint8>("type");
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("mainWindowShown");
        QTest::addColumn<bool>("toMainWindow");
        QTest::newRow("press for the hidden popup") << quint8(XCB_KEY_PRESS) << Target::HiddenPopup << true << true;
        QTest::newRow("release for the hidden popup") << quint8(XCB_KEY_RELEASE) << Target::HiddenPopup << true << true;
        QTest::newRow("press for a window no longer ours")
            << quint8(XCB_KEY_PRESS) << Target::UnknownWindow << true << true;
        QTest::newRow("press sent by another client")
            << quint8(XCB_KEY_PRESS | SENT_BY_ANOTHER_CLIENT) << Target::HiddenPopup << true << true;
        QTest::newRow("press for the open popup") << quint8(XCB_KEY_PRESS) << Target::ShownPopup << true << false;
        QTest::newRow("press for the main window") << quint8(XCB_KEY_PRESS) << Target::MainWindow << true << false;
        QTest::newRow("press once the main window is closed")
            << quint8(XCB_KEY_PRESS) << Target::HiddenPopup << false << false;
        // A button event has the same layout as a key event, so the test can send it in the same
        // structure.
        QTest::newRow("button for the hidden popup")
            << quint8(XCB_BUTTON_PRESS) << Target::HiddenPopup << true << false;
    }

    void HandsOnWhatNoShownWindowTakes()
    {
        QFETCH(quint8, type);
        QFETCH(Target, target);
        QFETCH(bool, mainWindowShown);
        QFETCH(bool, toMainWindow);
        // internalWinId() only reads the id, where winId() would create a native window if there
        // were none.
        const auto idOf = [](const QWidget &widget) { return xcb_window_t(widget.internalWinId()); };
        xcb_window_t to = NO_WINDOW_OF_OURS;
        switch (target) {
        case Target::MainWindow:
            to = idOf(*window);
            break;
        case Target::HiddenPopup:
            to = idOf(*hidden);
            break;
        case Target::ShownPopup:
            to = idOf(*shown);
            break;
        case Target::UnknownWindow:
            break;
        }
        if (!mainWindowShown) {
            window->hide();
        }
        TClosedMenuKeys strayKeys(window.get());
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = F4_KEYCODE;
        event.event = to;
        // The result is read from the event itself, which the filter changes in place.
        strayKeys.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), &event, nullptr);
        QCOMPARE(event.event, toMainWindow ? idOf(*window) : to);
        QCOMPARE(event.detail, F4_KEYCODE);
    }

    void LeavesOtherPlatformsAlone()
    {
        TClosedMenuKeys strayKeys(window.get());
        xcb_key_press_event_t event{};
        event.response_type = XCB_KEY_PRESS;
        // Same type and window as the row "press for a window no longer ours", which is
        // redirected: only the platform's name differs here.
        event.event = NO_WINDOW_OF_OURS;
        strayKeys.nativeEventFilter(QByteArrayLiteral("windows_generic_MSG"), &event, nullptr);
        QCOMPARE(event.event, NO_WINDOW_OF_OURS);
    }

private:
    // Declared before the menus, so destroyed after them if cleanup() has not run.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QMenu> hidden;
    std::unique_ptr<QMenu> shown;
};

QTEST_MAIN(StrayKeysTest)
#include "stray_keys_test.moc"
