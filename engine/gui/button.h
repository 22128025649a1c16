// The push button: a panel whose body shows a skin cell per state (resting, hovered, pressed), a private
// caption label and icon picture box that pass their input on to the button, a style that lays the two
// out, an optional layer picture, and the checkable form whose click toggles checked and which stays
// pressed while checked.
// Application code binds commands by registering a delegate for the left click (17).
#pragma once

#include "engine/gui/panel.h"

namespace RIR
{
namespace GUI
{

class label;
class picturebox;

class button : public panel
{
public:
    enum BUTTON_STYLE : std::int32_t
    {
        BS_ICON_LEFT = 0,
        BS_ICON_RIGHT = 1,
        BS_ICON_TOP = 2,
        BS_ICON_ONLY = 3,
        BS_TEXT_ONLY = 4,
    };

    explicit button(SYSTEM::winBase* window);

    const std::type_info& holdingClass() const override { return typeid(button); }

    // Checked and checkable: the width plus the press offset's x.
    float getWidth() override;
    // What getWidth adds to the stored width.
    float getCheckedExtraWidth() const { return checkable && checked.cV() ? pressOffset[0] : 0.0f; }
    void render(RENDERING::renderingContext* ctx) override;
    void doRefresh() override;
    // The caption and icon parts, the own handlers of events 0, 2, 15, 16, 17 and 8, text-only style.
    bool config() override;
    // Sized to the caption in the button's font and the icon, by style.
    void onCaptionAutosize(bool notify) override;
    void onCheckedChange() override;
    // After the common attributes: checkable, flat, icon, icon size, style; then the checked look.
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;

    virtual void setButtonStyle(BUTTON_STYLE style);
    virtual BUTTON_STYLE getButtonStyle() const { return buttonStyle; }
    virtual void setCheckable(bool on);
    virtual bool getCheckable() const { return checkable; }
    void setFlat(bool on);
    bool getFlat() const { return flat; }
    // The texture id the icon part shows; false for an empty id.
    virtual const std::string& getIcon() const;
    virtual bool setIcon(const std::string& textureId);
    virtual bool setIcon(GUI_ICON icon);
    // The icon part's width; setSizeIcon makes it n x n.
    virtual int getSizeIcon();
    virtual bool setSizeIcon(int n);

    virtual void onMouseEnter(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseLeave(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseLeftButtonDown(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseLeftButtonUp(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    // A centred 16 x 16 picture of skin cell (u, v) in colour class c over the body; the newest is kept.
    virtual bool addLayer(float u, float v, WIDGET_CLASS_COLOR c);
    // The layer's cell and colour class; false without a layer.
    virtual bool setLayer(float u, float v, WIDGET_CLASS_COLOR c);
    // The pressed or resting look of the checked state.
    virtual void doCheckedChange();

    // The looks of the window close button and of the controller's tooltip.
    void setSkinAsWinButtonClose();
    void setSkinAsToolTip();
    // The skin cells of the resting, hovered and pressed looks.
    void setStateCells(const float (&normal)[2], const float (&highlighted)[2], const float (&down)[2]);

    picturebox* getIconBox() const { return iconBox; }
    label* getCaptionLabel() const { return captionLabel; }
    picturebox* getLayerBox() const { return layerBox; }
    const float* getUvNormal() const { return uvNormal; }
    bool isMouseOver() const { return mouseOver; }
    // How far body and content shift while pressed.
    void setPressOffset(float x, float y)
    {
        pressOffset[0] = x;
        pressOffset[1] = y;
    }

protected:
    // The content offset of the button and its parts.
    void shiftContent(float x, float y);

    float uvNormal[2] = {48.0f, 0.0f};
    float uvHighlighted[2] = {64.0f, 0.0f};
    float uvDown[2] = {80.0f, 0.0f};
    float pressOffset[2] = {2.0f, -1.0f};
    bool checkable = false;
    bool mouseOver = false;
    bool flat = false;
    BUTTON_STYLE buttonStyle = BS_TEXT_ONLY;
    picturebox* layerBox = nullptr;
    picturebox* iconBox = nullptr;
    label* captionLabel = nullptr;
    std::string iconTexture;
};

} // namespace GUI
} // namespace RIR
