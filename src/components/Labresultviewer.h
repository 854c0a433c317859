#pragma once
// The laboratory result viewer. It receives its connection and patient just
// before each showing; start-up only creates it.
class Labresultviewer {
public:
    virtual ~Labresultviewer() = default;
};
