#pragma once

// Base of classes that own a handle (a bus connection, a message, a listing)
// and must never be copied. Moving is not offered either.
class NoCopy
{
public:
    NoCopy(NoCopy const&) = delete;
    NoCopy& operator=(NoCopy const&) = delete;

protected:
    NoCopy() = default;
    ~NoCopy() = default;
};
