// A COM add-in's ribbon as its customUI XML describes it: tabs, groups and buttons
// with their callbacks, which Excel invokes by name through the add-in's IDispatch.
#pragma once
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace gm::xl {

struct CRibbonButton {
  std::u16string id;
  std::u16string label;
  std::u16string tag;
  std::u16string onAction;
  std::u16string getImage;
  std::u16string image;      // an image for the customUI's loadImage callback
  std::u16string imageMso;
  std::u16string size;
  bool enabled = true;
  bool visible = true;
  bool hasPicture = false;   // a picture came back from getImage or loadImage
  std::u16string tab;
  std::u16string group;
};

class CRibbonUI {
 public:
  // Reads a customUI document (the 2006 or 2009 namespace); false with the reason when
  // it is not one.
  bool Parse(const std::u16string& xml, std::u16string& error);
  std::vector<CRibbonButton>& Buttons() { return m_buttons; }
  const std::vector<CRibbonButton>& Buttons() const { return m_buttons; }
  const std::u16string& LoadImage() const { return m_loadImage; }

 private:
  std::vector<CRibbonButton> m_buttons;
  std::u16string m_loadImage;
};

}  // namespace gm::xl
