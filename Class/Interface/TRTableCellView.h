#pragma once
// The cell view of a recording-table row: a background image view (the
// highlight of the playing row), a kind icon and a label.
#include <QWidget>

class QLabel;

class TRTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit TRTableCellView(QWidget *parent = nullptr);

    QLabel *mImvBackground() const { return _mImvBackground; }
    QLabel *mImvIcon() const { return _mImvIcon; }
    QLabel *mTxfLabel() const { return _mTxfLabel; }

    // Fills the three views for one row; a null image empties its view.
    void setRow(const QImage &icon, const QString &label, const QImage &background);

    static constexpr int kRowHeight = 24;
    // The width the label gets in a row of the given width.
    static int labelWidthForRowWidth(int rowWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *_mImvBackground;
    QLabel *_mImvIcon;
    QLabel *_mTxfLabel;
};
