#pragma once
// The time display of the main window: a text that cannot be edited or
// selected. A clickable field reports a press (`clicked`); on any other the
// press is swallowed.
#include <QLabel>

class TimeTextField : public QLabel {
    Q_OBJECT
public:
    explicit TimeTextField(const QString &text, QWidget *parent = nullptr);

    void setClickable(bool clickable);
    bool isClickable() const { return _clickable; }

signals:
    void clicked(TimeTextField *field);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool _clickable = false;
};
