// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Linked into a test build of the program: setting the application's icon, a step of the start-up,
// throws, so that the program's answer to a failed start-up shows from the outside. The box that
// shows the failure is closed from a timer, and what it said, with the style and the direction Qt
// took from the command line, goes to standard error.
#include <cstdio>
#include <stdexcept>

#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int POLL_MILLISECONDS = 10;

}  // namespace

void QGuiApplication::setWindowIcon(const QIcon &)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        poll->stop();
        std::fprintf(stderr, "box: %s\nstyle: %s\ndirection: %s\n", qPrintable(box->text()),
                     qPrintable(QApplication::style()->name().toLower()),
                     QGuiApplication::isRightToLeft() ? "right-to-left" : "left-to-right");
        box->accept();
    });
    poll->start(POLL_MILLISECONDS);
    throw std::runtime_error("the icon cannot be set");
}
