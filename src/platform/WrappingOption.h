#pragma once
// An option button and a label whose caption is a list of names joined with ", " (the sensors of
// a tool's mode): the caption is broken into lines between the names to fit the width the window
// gives it, so that a long list makes it taller, never the window wider than the screen. Each
// name stays whole on its line. The button asks for the width of some sixty letters (or as many
// as its window sets; less for a shorter caption, more for a longer name) and takes the lines
// that width needs.

#include <QLabel>
#include <QRadioButton>
#include <QString>

namespace platform {

class WrappingOption : public QRadioButton {
    Q_OBJECT
  public:
    explicit WrappingOption(QWidget* parent = nullptr);

    // The whole caption; the button shows it broken into lines.
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    // The average letters a line the button asks room for (sixty unless set).
    void setPreferredCharacters(int characters);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The caption broken for a button `width` pixels wide.
    QString linesFor(int width) const;
    // The size of a button showing `text`.
    QSize sizeFor(const QString& text) const;
    void showLines();

    QString caption_;
    int preferredCharacters_ = 60;
};

// A label whose caption lists names joined with ", " ("Sensors : NEAR DENSITY 1, NEAR DENSITY
// 2, ..."), broken into lines only between the names: each name stays whole on its line, never
// "FAR" at the end of one line and "RESISTIVITY 8" at the start of the next.
class NamesLabel : public QLabel {
    Q_OBJECT
  public:
    explicit NamesLabel(QWidget* parent = nullptr);
    // The whole caption; the label shows it with the blanks inside each name kept from breaking.
    void setCaption(const QString& caption);
};

}  // namespace platform
