#pragma once

#include <QComboBox>

// A pop-up whose accessible name is its own name on every platform. (Qt's own accessible
// pop-up on Linux reads its current item as its name and leaves labelling to a visible buddy
// label, which a row of controls without captions does not have.)
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    /// An empty pop-up; its accessible interface is installed on first use.
    explicit NamedComboBox(QWidget *parent = nullptr);
};
