#pragma once

struct Input;

// The state of a window that input reaches: it runs what its window's key table says the input means there.
class InputReceiver {
  public:
    virtual ~InputReceiver() = default;
    // False when the input means nothing in this window; then nothing has changed.
    virtual bool take(const Input& input) = 0;

  protected:
    InputReceiver() = default;
    InputReceiver(const InputReceiver&) = default;
    InputReceiver& operator=(const InputReceiver&) = default;
};
