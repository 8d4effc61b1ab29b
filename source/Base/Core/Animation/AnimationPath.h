#pragma once

// An easing path: maps the normalised time t of an animation (0 to 1) to the normalised
// progress of its value. Paths do not clamp t. Any thread; the shared presets are
// read-only.
class AnimationPath
{
public:
    AnimationPath() = default;
    AnimationPath(const AnimationPath &) = delete;
    AnimationPath &operator=(const AnimationPath &) = delete;

    // The progress at t.
    virtual double getST(double t) const = 0;
    // The rate of progress at t (dS/dt); estimated numerically unless a path knows it.
    virtual double getVT(double t) const;
    virtual ~AnimationPath() = default;
    // A new, independent copy owned by the caller.
    virtual AnimationPath *clone() const = 0;
};
