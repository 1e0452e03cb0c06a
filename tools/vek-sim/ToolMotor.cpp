/*
 * Works out where a motor-driven part stands and what it draws at a given moment, from a start
 * position, a start time, a direction and the power state. Nothing is stepped: stateAt computes
 * the phase and position from the time elapsed since originMs_, and the other queries build on it.
 * A change of power or direction first tells what happened until then, then fixes the position as
 * a new origin. Times passed in are expected not to run backwards.
 */
#include "ToolMotor.h"

#include <algorithm>
#include <cmath>

namespace veksim {

namespace {
double sign(MotorDirection d) {
    return d == MotorDirection::Forwards ? 1.0 : -1.0;
}
}  // namespace

double ToolMotor::travelMs() const {
    // At least 1 ms, so that a travel time of 0 cannot divide by zero in stateAt.
    return std::max(1.0, traits_.travelSeconds * 1000.0);
}

double ToolMotor::toEndMs() const {
    return (direction_ == MotorDirection::Forwards ? 1.0 - position_ : position_) * travelMs();
}

qint64 ToolMotor::stopsMovingAt() const {
    const double toEnd = toEndMs();
    const double jam = jamAfterS_ >= 0 ? jamAfterS_ * 1000.0 : toEnd;
    // Rounded up so that stateAt, asked at this very millisecond, already finds the part stopped.
    return originMs_ + qint64(std::ceil(std::min(toEnd, jam)));
}

ToolMotor::State ToolMotor::stateAt(qint64 atMs) const {
    if (!powered_ || !present()) return {Phase::Off, position_};
    const double toEnd = toEndMs();
    const double elapsed = double(atMs - originMs_);
    const double s = sign(direction_);
    // A jam counts only if it comes before the end stop. With 15 s of travel from 0 and a jam
    // after 5 s, the part stops at 5000 / 15000 = 0.33.
    if (jamAfterS_ >= 0 && jamAfterS_ * 1000.0 < toEnd && elapsed >= jamAfterS_ * 1000.0)
        return {Phase::Jammed, position_ + s * jamAfterS_ * 1000.0 / travelMs()};
    if (elapsed >= toEnd)
        return {Phase::Stalled, direction_ == MotorDirection::Forwards ? 1.0 : 0.0};
    return {Phase::Travelling, std::clamp(position_ + s * elapsed / travelMs(), 0.0, 1.0)};
}

double ToolMotor::positionAt(qint64 atMs) const {
    return stateAt(atMs).position;
}

double ToolMotor::currentAt(qint64 atMs) const {
    switch (stateAt(atMs).phase) {
        case Phase::Off:
            return 0.0;
        case Phase::Travelling:
            return traits_.runningMa;
        default:
            return traits_.stallMa;
    }
}

bool ToolMotor::travelling(qint64 atMs) const {
    return stateAt(atMs).phase == Phase::Travelling;
}

void ToolMotor::restartAt(qint64 atMs) {
    position_ = stateAt(atMs).position;
    originMs_ = atMs;
}

void ToolMotor::setPowered(bool on, qint64 atMs) {
    advanceTo(atMs);
    if (on == powered_) return;
    // Must come before the flag changes: stateAt still needs the old power state to find how far
    // the part got.
    restartAt(atMs);
    powered_ = on;
    tell(atMs);
}

void ToolMotor::setDirection(MotorDirection direction, qint64 atMs) {
    advanceTo(atMs);
    if (direction == direction_) return;
    restartAt(atMs);
    direction_ = direction;
    tell(atMs);
}

void ToolMotor::advanceTo(qint64 atMs) {
    if (!present()) return;
    // The arrival at an end stop or a jam is told at the moment it happened.
    if (stateAt(atMs).phase != Phase::Travelling && powered_) {
        const qint64 stopped = stopsMovingAt();
        if (stopped <= atMs) tell(std::max(stopped, originMs_));
    }
    tell(atMs);
}

void ToolMotor::tell(qint64 atMs) {
    if (!present()) return;
    const State s = stateAt(atMs);
    const bool arm = traits_.kind == MotorKind::CaliperArm;
    const bool forwards = direction_ == MotorDirection::Forwards;
    QString word;
    switch (s.phase) {
        case Phase::Off:
            word = "off";
            break;
        case Phase::Travelling:
            word = arm ? (forwards ? "opening" : "closing") : (forwards ? "firing" : "resetting");
            break;
        case Phase::Stalled:
            word = arm ? (forwards ? "open" : "closed") : (forwards ? "fired" : "reset");
            break;
        case Phase::Jammed:
            word = "jammed";
            break;
    }
    // Only a changed word makes an event, so advanceTo may be called as often as wanted.
    if (word == toldWord_) return;
    toldWord_ = word;
    events_.push_back({atMs, QString("motor %1 at %2 %, %3 mA")
                                 .arg(word)
                                 .arg(std::lround(s.position * 100))
                                 .arg(std::lround(currentAt(atMs)))});
}

}  // namespace veksim
