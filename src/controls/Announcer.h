#pragma once
// The announcement character of the main window: a small figure with a
// speech balloon that shows every sentence it is given, and speaks it too
// where the machine has a voice. It lives in a strip of its parent that holds
// no content (the main window's toolbar), at the strip's right end, so that
// it never covers a window's text; the balloon's close button dismisses what
// it says. A double click on it is passed on with the character's identifier.
// Without a parent it stands on its own near the screen's bottom right.
#include <QStringList>
#include <QWidget>
#include <deque>

class QLabel;
class QTextToSpeech;
class QTimer;
class QToolButton;

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);
    ~Announcer() override;

    // The character exists only once loaded; until then the calls below do nothing.
    void Load(const QString& characterId);
    void Unload();
    bool isLoaded() const { return !characterId_.isEmpty(); }
    QString characterId() const { return characterId_; }

    void Show(); // at the right end of its parent
    void Hide();
    // The close button of the balloon: silences the character and folds the
    // balloon away; the figure stays, and the next sentence unfolds it.
    void Dismiss();
    bool balloonShown() const;
    void Stop();                         // drops what it is saying and what waits
    void setLanguageID(int languageId);  // Windows language id: 1033 is US English
    void Play(const QString& animation); // draws the eye to the character
    void Speak(const QString& text);     // queued after what it is saying

    QString balloonText() const; // the sentence on show
    QStringList pending() const; // the sentences waiting their turn
    bool hasVoice() const;

    QToolButton* cmdDismiss = nullptr;

    // Off in tests, so that a test run never talks.
    static void setVoiceAllowed(bool allowed);

signals:
    void DblClick(const QString& characterId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void next();
    void place();
    int figureSize() const;
    QTextToSpeech* voice();

    QString characterId_;
    QLabel* balloon_;
    QTimer* hold_;
    QTimer* flash_;
    int flashesLeft_ = 0;
    bool highlighted_ = false;
    std::deque<QString> queue_;
    bool speaking_ = false;
    QTextToSpeech* voice_ = nullptr;
    bool voiceTried_ = false;
    int languageId_ = 1033;
};
