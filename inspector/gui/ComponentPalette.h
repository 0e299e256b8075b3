#pragma once

// The palette: the component classes a form can hold, as the class
// registry lists them, one a line beside the design surface. Picking one
// lets the next click on the surface place a component of it there;
// Enter (or a double click) asks for one at a default place at once.
// The palette adds nothing itself: it asks.

#include "platform/Classes.h"

#include <QListWidget>

namespace inspector::gui {

class TComponentPalette : public QListWidget {
    Q_OBJECT
public:
    explicit TComponentPalette(QWidget* parent = nullptr);

    // The class picked, or nullptr.
    const vcl::TClassInfo* Picked() const;
    // The class's line becomes the current one (nullptr: none is picked).
    void Pick(const vcl::TClassInfo* classInfo);
    // The line of the class; -1 for a class the palette does not offer.
    int RowOf(const std::string& className) const;

signals:
    void PickChanged(const vcl::TClassInfo* classInfo);
    void AddRequested(const vcl::TClassInfo& classInfo);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The component a new one of the class goes in when placed on `hit`: the
// nearest of `hit` and the components it is in that takes it; nullptr for
// the form itself.
vcl::TComponent* PlacementParent(vcl::TComponent& form, const vcl::TClassInfo& classInfo, vcl::TComponent* hit);

}
