#include "app/wheel_scroll.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace app {

namespace {

const char* posName(bool across) { return across ? "contentX" : "contentY"; }

// How far the content can move along the axis.
double room(const QQuickItem& view, bool across) {
    const double content = view.property(across ? "contentWidth" : "contentHeight").toDouble();
    return std::max(0.0, content - (across ? view.width() : view.height()));
}

std::vector<WheelScroll*>& instances() {
    static std::vector<WheelScroll*> list;
    return list;
}

}  // namespace

std::pair<double, double> contentRange(const QQuickItem& view, bool across) {
    const double origin = view.property(across ? "originX" : "originY").toDouble();
    return {origin, origin + room(view, across)};
}

WheelScroll::WheelScroll(QObject* parent) : QObject(parent) { instances().push_back(this); }

WheelScroll::~WheelScroll() { std::erase(instances(), this); }

const std::vector<WheelScroll*>& WheelScroll::all() { return instances(); }

bool WheelScroll::moving() const {
    // A fling, not a drag: a view held by a press it never saw end stays "moving".
    return gliding() || (view_ && view_->property("flicking").toBool());
}

void WheelScroll::stop() {
    if (glide_) glide_->stop();
}

QQuickItem* WheelScroll::view() const { return view_; }

void WheelScroll::setView(QQuickItem* view) {
    if (view == view_) return;
    if (glide_) glide_->stop();
    if (view_) {
        view_->removeEventFilter(this);
        disconnect(view_, nullptr, this, nullptr);
    }
    view_ = view;
    if (view_) {
        view_->installEventFilter(this);
        // Anything else that moves the view (a drag, the thumb, a view scrolled
        // to a control) ends the glide, which would pull it back.
        connect(view_, SIGNAL(contentXChanged()), this, SLOT(onMoved()));
        connect(view_, SIGNAL(contentYChanged()), this, SLOT(onMoved()));
    }
    emit viewChanged();
}

bool WheelScroll::gliding() const { return glide_ && glide_->state() == QAbstractAnimation::Running; }

double WheelScroll::notchStep() { return QGuiApplication::styleHints()->wheelScrollLines() * 24.0; }

bool WheelScroll::eventFilter(QObject* watched, QEvent* e) {
    if (watched != view_ || e->type() != QEvent::Wheel) return false;
    auto* w = static_cast<QWheelEvent*>(e);
    // Not accepted, the event goes on to the items under this view.
    w->setAccepted(turn(*w));
    return true;
}

bool WheelScroll::turn(const QWheelEvent& e) {
    const bool across = view_->property("horizontal").toBool();
    const QPoint pixels = e.pixelDelta(), angle = e.angleDelta();
    // Wheel down (negative) moves the content up, towards its end.
    const double by = !pixels.isNull() ? -(across ? pixels.x() : pixels.y())
                                       : -(across ? angle.x() : angle.y()) / 120.0 * notchStep();
    return move(by, !pixels.isNull());
}

bool WheelScroll::glideBy(double by) { return view_ && move(by, false); }

bool WheelScroll::move(double by, bool atOnce) {
    const bool across = across_ = view_->property("horizontal").toBool();
    if (by == 0) return false;
    const char* name = posName(across);
    const double at = view_->property(name).toDouble();
    // Notches in quick succession add up: the next one starts where the glide ends.
    const double from = gliding() ? glide_->endValue().toDouble() : at;
    const double to = std::clamp(from + by, 0.0, room(*view_, across));
    if (std::abs(to - from) < 0.5) {
        // At that end: standing on it exactly, the view gives the turn on.
        if (!gliding() && at != to) put(to);
        return false;
    }
    if (atOnce || glideMs_ <= 0) {
        // A touchpad sends many small moves: each at once.
        if (glide_) glide_->stop();
        put(to);
        return true;
    }
    if (!glide_) {
        glide_ = new QVariantAnimation(this);
        // Slowing down evenly, as a flick does.
        glide_->setEasingCurve(QEasingCurve::OutQuad);
        connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { put(v.toDouble()); });
        connect(glide_, &QAbstractAnimation::stateChanged, this, &WheelScroll::glidingChanged);
    }
    glide_->stop();
    glide_->setDuration(glideMs_);
    glide_->setStartValue(at);
    glide_->setEndValue(to);
    glide_->start();
    return true;
}

void WheelScroll::put(double at) {
    if (!view_) return;
    putting_ = true;
    // Within the content as it is now: it may have shrunk meanwhile.
    view_->setProperty(posName(across_), std::clamp(at, 0.0, room(*view_, across_)));
    putting_ = false;
}

void WheelScroll::onMoved() {
    if (!putting_ && gliding()) glide_->stop();
}

}  // namespace app
