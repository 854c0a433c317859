#pragma once
// The announcement character of the main window: a small always-on-top
// figure with a speech balloon that shows every sentence it is given, and
// speaks it too where the machine has a voice. A double click on it is passed
// on with the character's identifier.
#include <QStringList>
#include <QWidget>
#include <deque>

class QLabel;
class QTextToSpeech;
class QTimer;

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

    void Show(); // near the bottom right corner of the parent window
    void Hide();
    void Stop();                         // drops what it is saying and what waits
    void setLanguageID(int languageId);  // Windows language id: 1033 is US English
    void Play(const QString& animation); // draws the eye to the character
    void Speak(const QString& text);     // queued after what it is saying

    QString balloonText() const; // the sentence on show
    QStringList pending() const; // the sentences waiting their turn
    bool hasVoice() const;

    // Off in tests, so that a test run never talks.
    static void setVoiceAllowed(bool allowed);

signals:
    void DblClick(const QString& characterId);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void next();
    void placeNearParent();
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
