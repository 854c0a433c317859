#include "controls/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// A tab of a strip, or a button (`button` set, `bar` null).
struct Holder {
    QPointer<QTabBar> bar;
    int index = 0;
    QPointer<QAbstractButton> button;
};

// The tab widget whose strip `bar` is, or null for a strip of its own.
QTabWidget* tabWidgetOf(const QTabBar& bar)
{
    auto* tabs = qobject_cast<QTabWidget*>(bar.parentWidget());
    return tabs && tabs->tabBar() == &bar ? tabs : nullptr;
}

// The pages of the strips around `w` that hold it, outermost first.
std::vector<std::pair<QTabWidget*, int>> pagesAround(QWidget* w, const QWidget& window)
{
    std::vector<std::pair<QTabWidget*, int>> path;
    for (QWidget* child = w; child && child != &window; child = child->parentWidget()) {
        QWidget* up = child->parentWidget();
        // A page lies in the tab widget's stack, one level below it.
        QTabWidget* tabs = up ? qobject_cast<QTabWidget*>(up->parentWidget()) : nullptr;
        if (tabs) {
            const int page = tabs->indexOf(child);
            if (page >= 0)
                path.insert(path.begin(), {tabs, page});
        }
    }
    return path;
}

// Where a holder lies: the page indexes from the outermost strip in.
std::vector<int> placeOf(const Holder& h, const QWidget& window)
{
    std::vector<int> place;
    if (h.button) {
        for (const auto& [tabs, page] : pagesAround(h.button, window))
            place.push_back(page);
        return place;
    }
    QTabWidget* own = tabWidgetOf(*h.bar);
    for (const auto& [tabs, page] : pagesAround(own ? static_cast<QWidget*>(own) : h.bar.data(), window))
        place.push_back(page);
    place.push_back(h.index);
    return place;
}

// The page on show: the current tab of each strip from the outermost in.
std::vector<int> placeOnShow(const QWidget& window, const std::vector<Holder>& holders)
{
    std::vector<int> deepest;
    for (const Holder& h : holders) {
        if (h.button || !h.bar || !h.bar->isVisible())
            continue;
        Holder current{h.bar, h.bar->currentIndex()};
        std::vector<int> place = placeOf(current, window);
        if (place.size() > deepest.size())
            deepest = std::move(place);
    }
    return deepest;
}

void select(const Holder& h, const QWidget& window)
{
    if (h.button) {
        // A shared key only takes the button the focus; Space or Enter presses it.
        for (const auto& [tabs, page] : pagesAround(h.button, window))
            tabs->setCurrentIndex(page);
        h.button->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Off a button that shares the key, so that the next press moves on.
    if (auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        if (focused->window() == &window)
            h.bar->setFocus(Qt::ShortcutFocusReason);
    QTabWidget* own = tabWidgetOf(*h.bar);
    for (const auto& [tabs, page] : pagesAround(own ? static_cast<QWidget*>(own) : h.bar.data(), window))
        tabs->setCurrentIndex(page);
    h.bar->setCurrentIndex(h.index);
}

class SharedKeys : public QObject {
public:
    SharedKeys(QWidget& window, QKeySequence key, std::vector<Holder> holders, bool pageButtonOwnsKey)
        : QObject(&window), window_(window), key_(std::move(key)), holders_(std::move(holders)),
          pageButtonOwnsKey_(pageButtonOwnsKey)
    {
        std::stable_sort(holders_.begin(), holders_.end(), [this](const Holder& a, const Holder& b) {
            return placeOf(a, window_) < placeOf(b, window_);
        });
        for (const Holder& h : holders_)
            (h.button ? static_cast<QObject*>(h.button.data()) : h.bar.data())->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->key() != key_)
            return false;
        if (!qobject_cast<QTabBar*>(watched) && !qobject_cast<QAbstractButton*>(watched))
            return false;
        moveOn();
        return true;
    }

private:
    void moveOn()
    {
        // A button on the page on show owns a key the window gives the pages
        // ("&Save" of a tab against the "&Send Requests" tab): the key presses
        // it, or, while the button is disabled, does nothing.
        if (pageButtonOwnsKey_)
            for (const Holder& h : holders_)
                if (h.button && h.button->isVisible() && !pagesAround(h.button, window_).empty()) {
                    if (h.button->isEnabled())
                        h.button->click();
                    return;
                }
        std::vector<Holder> live;
        for (const Holder& h : holders_)
            if (h.button ? h.button->isVisible() && h.button->isEnabled()
                         : h.bar && h.bar->isTabEnabled(h.index) && h.bar->isTabVisible(h.index))
                live.push_back(h);
        if (live.empty())
            return;
        const std::vector<int> here = placeOnShow(window_, live);
        // On a holder: a button that has the focus, else the tab on show.
        auto at = std::find_if(live.begin(), live.end(), [](const Holder& h) { return h.button && h.button->hasFocus(); });
        if (at == live.end())
            at = std::find_if(live.begin(), live.end(), [&](const Holder& h) {
                return h.bar && h.bar->isVisible() && h.bar->currentIndex() == h.index && placeOf(h, window_) == here;
            });
        if (at != live.end()) {
            select(*(std::next(at) == live.end() ? live.begin() : std::next(at)), window_);
            return;
        }
        // Not on a holder: the first tab on show after this page, as the key
        // would go without a second holder; a button outside the pages sorts
        // before them all, and is reached from the tab.
        const auto after = [&](const Holder& h) { return placeOf(h, window_) > here; };
        for (bool tabs : {true, false})
            for (bool wrapped : {false, true})
                for (const Holder& h : live)
                    if (!h.button == tabs && (h.button || h.bar->isVisible()) && (wrapped || after(h))) {
                        select(h, window_);
                        return;
                    }
        select(live.front(), window_);
    }

    QWidget& window_;
    QKeySequence key_;
    std::vector<Holder> holders_;
    bool pageButtonOwnsKey_;
};

} // namespace

void shareTabAccessKeys(QWidget& window, const QList<QKeySequence>& pageButtonKeys)
{
    std::vector<std::pair<QKeySequence, std::vector<Holder>>> keys;
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            const QKeySequence key = QKeySequence::mnemonic(bar->tabText(i));
            if (key.isEmpty())
                continue;
            auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
            if (it == keys.end())
                it = keys.insert(keys.end(), {key, {}});
            it->second.push_back({bar, i, {}});
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
        // Only a key that a tab holds too: keys among buttons alone stay Qt's.
        if (!key.isEmpty() && it != keys.end() && button->window() == &window)
            it->second.push_back({nullptr, 0, button});
    }
    for (auto& [key, holders] : keys) {
        const bool shared = std::any_of(holders.begin(), holders.end(), [&](const Holder& h) {
            return h.button || h.bar != holders.front().bar;
        });
        if (shared)
            new SharedKeys(window, key, std::move(holders), pageButtonKeys.contains(key));
    }
}
