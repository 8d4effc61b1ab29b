#pragma once

// What a queue starts: a task, or one stage of a queue.
class IStartable
{
public:
    virtual ~IStartable() = default;
    virtual void start() = 0;
};
