// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Shape.h"

#include <QPainter>

TShape::TShape(QWidget *parent, const QColor &fill) : QWidget(parent), brush(fill) {}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int diameter = qMin(width(), height());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush);
    // A 1-pixel outline covers one pixel more than the rectangle in each direction.
    painter.drawEllipse(QRect((width() - diameter) / 2, (height() - diameter) / 2, diameter - 1, diameter - 1));
}
