#pragma once
// The main screen's toolbar and menu bar as one control: bands addressed by key (the menu bar,
// its drop-down menus, rows of buttons), each holding tools addressed by key. A tool has a
// caption, a tooltip, a picture (named after the hidden image it was taken from), enabled and
// visible flags and, for a combo tool, a list and a selected entry. Clicking a tool raises the
// bar's ToolClick with the tool; choosing a combo entry raises ComboChange.
//
// The bar is a plain object: the program sets and reads it with no screen, and a view
// (platform/ControlBarView.h) shows it as a menu bar and a tool bar.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ControlBar;

class BarTool {
  public:
    enum Kind {
        Button,     // a command (a menu entry in a menu band)
        Menu,       // a menu-bar entry that opens another band
        Combo,      // a drop-down list
        Separator,  // a gap or line between groups
    };

    BarTool(ControlBar& bar, Kind kind, const QString& name, const QString& caption,
            const QString& toolTip, const QString& subBand);

    Kind kind() const { return kind_; }
    const QString& Name() const { return name_; }
    // The band a Menu tool opens.
    const QString& SubBand() const { return subBand_; }

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    const QString& ToolTipText() const { return toolTip_; }
    // The picture: the name of the image it was taken from, empty for none.
    const QString& Picture() const { return picture_; }
    void setPicture(const QString& imageName);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);

    // Position of the tool's left edge within its band, in twips (set by the view when it lays
    // the band out; 0 without a view).
    int Left() const { return left_; }
    void setLeft(int twips) { left_ = twips; }

    // ---- combo tools
    void Clear();
    void AddItem(const QString& item);
    int ListCount() const { return int(list_.size()); }
    QString List(int index) const;
    // The selected entry, -1 when none. Setting it from code raises no event.
    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);
    // The selected entry's text (empty when none).
    QString Text() const;

  private:
    void changed();

    ControlBar& bar_;
    Kind kind_;
    QString name_;
    QString caption_;
    QString toolTip_;
    QString subBand_;
    QString picture_;
    bool enabled_ = true;
    bool visible_ = true;
    int left_ = 0;
    QStringList list_;
    int listIndex_ = -1;
};

class BarBand {
  public:
    enum Kind {
        MenuBar,  // the row of menu titles at the top
        PopupMenu,
        ToolRow,  // a row of buttons
    };

    BarBand(ControlBar& bar, Kind kind, const QString& key);

    Kind kind() const { return kind_; }
    const QString& Key() const { return key_; }
    // The band's tools in display order.
    const std::vector<std::unique_ptr<BarTool>>& tools() const { return tools_; }
    // The tool of a key in this band; faults (errInvalidCall) for a key it does not hold.
    BarTool& Tools(const QString& name);
    BarTool* find(const QString& name);

    BarTool& addButton(const QString& name, const QString& caption,
                       const QString& toolTip = QString());
    BarTool& addMenu(const QString& name, const QString& caption, const QString& subBand);
    BarTool& addCombo(const QString& name, const QString& toolTip = QString());
    void addSeparator();

    // Height of the band in twips, as the view laid it out (0 without a view).
    int Height() const { return height_; }
    void setHeight(int twips) { height_ = twips; }

    // Repaints the band in its view.
    void Refresh();

  private:
    ControlBar& bar_;
    Kind kind_;
    QString key_;
    std::vector<std::unique_ptr<BarTool>> tools_;
    int height_ = 0;
};

class ControlBar {
  public:
    ControlBar() = default;
    ControlBar(const ControlBar&) = delete;
    ControlBar& operator=(const ControlBar&) = delete;

    BarBand& addBand(BarBand::Kind kind, const QString& key);
    // The band of a key; faults (errInvalidCall) for a key the bar does not hold.
    BarBand& Bands(const QString& key);
    BarBand* findBand(const QString& key);
    const std::vector<std::unique_ptr<BarBand>>& bands() const { return bands_; }

    // Tools that belong to the bar without standing in any band (commands reached by key only).
    BarTool& addLooseTool(const QString& name, const QString& caption,
                          const QString& toolTip = QString());
    // The first tool of a key in any band, or among the loose tools; nullptr when none.
    BarTool* findTool(const QString& name);

    // Lays the bands out again after tools were switched on or off or shown or hidden.
    void RecalcLayout();

    // The operator clicks a tool: a tool that is disabled or hidden, or whose band's menu title
    // is disabled, takes no click. A Menu tool only opens its band.
    void click(const QString& name);
    // The operator picks entry `index` of a combo tool: it is selected, then ComboChange runs.
    void pick(const QString& name, int index);
    // The operator asks to customise the bar from a tool; true when the bar allowed it.
    bool customise(const QString& name);
    // Whether the operator can reach the tool now.
    bool reachable(const BarTool& tool) const;

    // Whether the command a tool gives is part of the program now (none: every one is). A tool
    // whose command is not shows disabled with `UnavailableTip` and takes no click; it is asked
    // afresh whenever the bar is painted or a menu opens, so a command that comes later shows
    // by itself.
    std::function<bool(const BarTool& tool)> Available;
    QString UnavailableTip;
    bool available(const BarTool& tool) const { return !Available || Available(tool); }

    std::function<void(BarTool& tool)> ToolClick;
    std::function<void(BarTool& tool)> ComboChange;
    std::function<void(BarTool& tool, bool& cancel)> BeforeCustomize;

    // The view's repaint (one view).
    void setViewUpdate(std::function<void()> update) { viewUpdate_ = std::move(update); }
    void changed();

  private:
    std::vector<std::unique_ptr<BarBand>> bands_;
    std::vector<std::unique_ptr<BarTool>> loose_;
    std::function<void()> viewUpdate_;
    bool updating_ = false;
};

}  // namespace platform
