// Base of every modal dialog and of the help screen: an optional background picture, optional
// OK and Cancel buttons, Enter and Esc mapped onto OnOk and OnCancel, and a 5-pixel drop shadow
// cut from the opener's picture at every Show.
#pragma once
#include "engine/screen/OEngine.h"

class OBitmap;
class OClip;
class OClipControl;
class OWindow;

class AFramedWnd : public OEngine {
 public:
  AFramedWnd(OWindow* window, int x, int y, int width, int height, OClip* background = nullptr,
             OClipControl* okButton = nullptr, OClipControl* cancelButton = nullptr);
  ~AFramedWnd() override;

  // Forwards unchanged; kept so dialogs can add their rules after the controls answered.
  OClipControl* OnMouseUp(int x, int y) override;
  // Enter runs OnOk and Esc OnCancel, buttons or not; other keys go to the controls. Returns 0.
  int OnKeyDown(int virtualKey, int modifiers) override;
  // A click on OK runs OnOk, then one on Cancel runs OnCancel.
  void OnCommand(OClipControl* control) override;
  // Builds the shadow from the screen that *current names (the opener), then shows.
  void Show(OEngine** current) override;
  // Removes and deletes the shadow, then closes with the result.
  void Close(int result) override;

  // Adds the OK and Cancel buttons as controls, sorts, then sets the background. Subclasses load
  // their pictures and set the three fields first, call this, then place their clips.
  virtual bool Init();
  // Stores the clip; a non-null one is centred by the frame width at (x, 0), z 0, and added.
  virtual void SetBackground(OClip* clip);
  virtual void OnOk() {}
  virtual void OnCancel() {}

  OClip* background = nullptr;
  OClipControl* okButton = nullptr;
  OClipControl* cancelButton = nullptr;
  // Alive from Show to Close; null otherwise.
  OClip* shadowBottom = nullptr;
  OClip* shadowRight = nullptr;
  // Only inside Show.
  OBitmap* shadowMask = nullptr;
  // Each is the one frame of its shadow clip, which owns it.
  OBitmap* bottomStrip = nullptr;
  OBitmap* rightStrip = nullptr;
  int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;

 protected:
  // Takes the clip off this screen and deletes it whether or not it was ever added (a clip
  // without pictures is refused by AddClip and stays with its maker); clears the pointer.
  template <typename T>
  void DiscardClip(T*& clip) {
    DiscardOne(clip);
    clip = nullptr;
  }
  // Deletes a clip this dialog made that never joined the clip list; the list's own clips go
  // with the screen.
  void DeleteIfUnlisted(OClip* clip);
  bool IsListed(const OClip* clip) const;

 private:
  void DiscardOne(OClip* clip);
  void BuildShadow(const OEngine* opener);
};
