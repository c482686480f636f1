#pragma once

// The camera of the field canvas (stand-in: only its mode so far).
class Camera {
public:
    int GetMode() const { return _mode; }
    void SetMode(int mode) { _mode = mode; }

private:
    int _mode = 702;
};
