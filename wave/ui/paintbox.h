// SPDX-License-Identifier: GPL-3.0-or-later
// PaintBox: a passive drawing area that hands its paint and mouse-press events to its owner.
#pragma once

#include <QWidget>

#include <functional>

class PaintBox : public QWidget
{
    Q_OBJECT

public:
    using PaintHandler = std::function<void()>;
    using MouseDownHandler
        = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

    explicit PaintBox(QWidget *parent = nullptr);

    void setPaintHandler(PaintHandler handler) { m_onPaint = std::move(handler); }
    void setMouseDownHandler(MouseDownHandler handler) { m_onMouseDown = std::move(handler); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PaintHandler m_onPaint;
    MouseDownHandler m_onMouseDown;
};
