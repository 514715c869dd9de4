// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "ClientArea.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The client area's interface for screen readers, with the board's list and news among its children.
QAccessibleInterface *ClientAreaAccessible(const QString &, QObject *object)
{
    auto *area = qobject_cast<TClientArea *>(object);
    return area != nullptr ? area->accessible.NewHostInterface() : nullptr;
}

}  // namespace

TClientArea::TClientArea(QWidget *parent, const std::uint8_t *cells) : QWidget(parent), board(cells)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ClientAreaAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // The only widget of the window that takes the focus: the board's keys come here.
    setFocusPolicy(Qt::StrongFocus);
}

void TClientArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit Painting(painter);
}

void TClientArea::mousePressEvent(QMouseEvent *event)
{
    emit Pressed(event->button(), event->modifiers(), event->position().toPoint());
}

// Neither focus handler calls QWidget's, which repaints for a focus frame: none is drawn here.
void TClientArea::focusInEvent(QFocusEvent *)
{
    // Qt tells a screen reader of this widget's focus after this handler returns; the chosen
    // place's comes after that, so that the reader is left on it.
    news.FocusReturned();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) {
                news.AnnounceAgain();
            }
        },
        Qt::QueuedConnection);
}

void TClientArea::focusOutEvent(QFocusEvent *) {}
