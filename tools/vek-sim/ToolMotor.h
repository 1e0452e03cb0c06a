#pragma once
// The part of a downhole tool that a motor drives from one end stop to the other: the caliper's
// arm or the fluid sampler's striker. The box powers the motor with the tool in a motor run (the
// run's format list "A1"), never in a logging run; the direction comes from the last "ER0"/"ER1"
// of a "Vek4" or from the sign of a "Vek2Plus" power command. While the
// part travels the tool draws its running current; at an end stop (or jammed) the motor stalls
// and draws its stall current until the power goes. The part stays where it stopped, so the next
// power-up starts from there.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace veksim {

enum class MotorKind { None, CaliperArm, Striker };

struct MotorTraits {
    MotorKind kind = MotorKind::None;
    // From one end stop to the other. The program takes a few seconds to start its stream after
    // powering the tool, so a shorter travel would be over before the operator sees it.
    double travelSeconds = 15.0;
    double runningMa = 60.0;  // drawn while the part travels
    double stallMa = 150.0;   // drawn against an end stop or a jam
    // Where the part stands at the start: 0 the arm closed or the striker reset, 1 the arm open
    // or the striker fired (the sample chamber closed).
    double position = 0.0;
};

// Forwards opens the arm and fires the striker; backwards closes the arm and resets the striker.
enum class MotorDirection { Forwards, Backwards };

// A change of what the motor does, as vek-sim tells it: "motor opening at 0 %, 60 mA",
// "motor open at 100 %, 150 mA" (stalled at the end stop), "motor jammed at 33 %, 150 mA",
// "motor off at 100 %, 0 mA".
struct MotorEvent {
    qint64 atMs;
    QString text;
};

class ToolMotor {
  public:
    explicit ToolMotor(MotorTraits traits = {}) : traits_(traits), position_(traits.position) {}

    bool present() const { return traits_.kind != MotorKind::None; }
    const MotorTraits& traits() const { return traits_; }

    // From `atMs` on. The first power-up with a direction starts the motor.
    void setPowered(bool on, qint64 atMs);
    void setDirection(MotorDirection direction, qint64 atMs);
    // Every movement jams this many seconds after it starts (below 0: never).
    void setJamAfter(double seconds) { jamAfterS_ = seconds; }

    // Tells the changes up to `atMs` (an end stop reached, a jam).
    void advanceTo(qint64 atMs);

    double positionAt(qint64 atMs) const;
    // What the motor draws at `atMs` (0 unpowered).
    double currentAt(qint64 atMs) const;
    // Whether the part is on its way (so that its arrival is told on time).
    bool travelling(qint64 atMs) const;

    const std::vector<MotorEvent>& events() const { return events_; }

  private:
    enum class Phase { Off, Travelling, Stalled, Jammed };
    struct State {
        Phase phase;
        double position;
    };
    State stateAt(qint64 atMs) const;
    // The part's position fixed at `atMs`, the movement (if any) starting again from there.
    void restartAt(qint64 atMs);
    void tell(qint64 atMs);
    double travelMs() const;
    // How long the movement under way takes from its start to the end stop it heads for.
    double toEndMs() const;
    // When the movement under way reaches its end stop or jams.
    qint64 stopsMovingAt() const;

    MotorTraits traits_;
    double jamAfterS_ = -1;
    bool powered_ = false;
    MotorDirection direction_ = MotorDirection::Forwards;
    qint64 originMs_ = 0;
    double position_;  // at originMs_
    QString toldWord_ = "off";
    std::vector<MotorEvent> events_;
};

}  // namespace veksim
