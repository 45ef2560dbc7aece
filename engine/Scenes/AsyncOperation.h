#pragma once

namespace Engine {

// A scene load in progress. Progress climbs while the scene is built in the background and stops
// at 0.9 until activation is allowed; the switch then happens at the end of a frame, after which
// progress is 1 and isDone is true.
class AsyncOperation {
  public:
    // What progress reads once the scene is built and waits for activation. It is a float:
    // compare with 0.9f, since the float 0.9f is a little below the double 0.9.
    static constexpr float kReadyProgress = 0.9f;

    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // True when the load was given up (the scene failed to build, or a direct LoadScene replaced
    // it); such an operation never finishes.
    bool failed() const { return _failed; }

    bool allowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    int buildIndex() const { return _buildIndex; }

  private:
    friend class SceneManager;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    bool _allowActivation = true;
    int _buildIndex = -1;
};

}  // namespace Engine
