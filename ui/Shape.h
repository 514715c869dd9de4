// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The legend's stones: a circle filled with one colour and outlined in black, centred in its box.
#pragma once

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
public:
    TShape(QWidget *parent, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor brush;
};
