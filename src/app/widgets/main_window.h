#pragma once

#include <array>
#include <functional>
#include <utility>

#include <QButtonGroup>
#include <QTimer>
#include <QWidget>

#include "common/program_tables.h"
#include "main_window/files_to_open.h"
#include "main_window/main_window_model.h"
#include "main_window/main_window_view.h"
#include "main_window/tube_layout.h"

class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace lumora {

class Panel;
class ProgrammingWindow;
class TubeGrid;
class UpDown;

// The main window: the tube picture, the painting tools and the two tabs. Every event goes to
// a handler named after what it does, which forwards it to the model; the model answers
// through the MainWindowView functions. The controls of both windows keep their object names
// ("SpeedButton19", "Panel164", "Label20" ...) whatever their members and handlers are called:
// the tests, the tools and the keyboard table find them by these names, so the names stay.
class MainWindow : public QWidget, public MainWindowView {
  Q_OBJECT

 public:
  // Builds the controls, then starts the model. The dialogs are used by file commands.
  MainWindow(FileDialogs& dialogs, MessageBoxes& messages, QWidget* parent = nullptr);
  ~MainWindow() override;

  MainWindowModel& Model() { return model_; }
  // Gives the window "Wyślij do sterownika" shows modally. Asked for only then, so that the
  // window need not exist before it is first needed.
  using ProgrammingWindowSource = std::function<ProgrammingWindow&()>;
  void SetProgrammingWindow(ProgrammingWindowSource source) {
    programmingWindow_ = std::move(source);
  }
  // The 100 ms beat, for what looks at the work without waking the program on its own.
  const QTimer& BeatTimer() const { return beat_; }

  void ShowCell(int cell, CellColour colour) override;
  void ShowScene(const Scene& scene) override;
  void ShowSceneCounters(int sceneCount, int currentScene) override;
  void ShowEffectMode(int effectMode) override;
  void ShowPreviewRunning(bool running) override;
  void ShowProgramSlots(const std::array<CellColour, kPrograms>& colours) override;
  void ShowAutoPanels(const std::array<CellColour, kAutoPrograms>& colours) override;
  void ShowAutoValues(int start, int end, int loop) override;
  void SetAutoSpinners(int start, int end, int loop) override;
  void ShowMemoryUse(int usedScenes) override;

  // Opens the project, then the sequence, as "Otwórz projekt" and "Otwórz" open a file chosen
  // in their dialogs; a relative path is taken from the working folder, an empty one passed over.
  void OpenGivenFiles(const FilesToOpen& files);

 protected:
  // A project and a sequence dropped onto the window, one of each at most, open as given ones.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Files from outside: dropped onto the window, and the recent ones offered by a right click
  // (or the menu key) on "Otwórz" and "Otwórz projekt".
  void BuildFileOpening();
  void ShowRecentFiles(QToolButton* button, FileKind kind, QPoint place);

  void BuildTubes();
  void BuildTools();
  void BuildSequenceTab(QWidget* page);
  void BuildConfigTab(QWidget* page);
  void BuildAutoPrograms(QWidget* groupBox3);
  // The keyboard: each key clicks the control it stands for, so it runs that control's handler.
  void BuildShortcuts();

  // Tube grid and painting.
  void CellMouseDown(int cell, Qt::MouseButton button);
  void CellMouseMove(int cell);
  void CellMouseUp(Qt::MouseButton button);
  void TubeFrameClick(int tube);
  void TubeDragStart(QPoint position);
  void TubeDragMove(int tube, QPoint position);
  void TubeDragEnd();
  void PaletteClick(int paletteIndex);
  void BrushClick();
  void PencilClick();

  // Sequence tab.
  void PreviousSceneClick();
  void NextSceneClick();
  void AddSceneClick();
  void DeleteSceneClick();
  void CopyClick();
  void PasteClick();
  void EffectModeClick(int effectMode);
  void PlayClick();
  void StopClick();
  void OpenSequence();
  void SaveSequence();
  void Export();

  // Controller configuration tab.
  void OpenProject();
  void SaveProject();
  void SendToController();
  void SaveProgramListing();
  void SaveSceneListing();
  void SaveAutoListing();
  void SaveFullListing();
  void ProgramSquareMouseDown(Panel* sender, Qt::MouseButton button);
  void AutoSquareMouseDown(Panel* sender);
  void ShowAutoSettings();
  void HideAutoSettings();
  void AutoStartChanged();
  void AutoEndChanged();
  void AutoLoopChanged();
  void TabChanged();

  // Keyboard only.
  void Undo();
  void Redo();
  void PlayOrStop();

  // The 100 ms beat.
  void BeatTick();

  MainWindowModel model_;
  TubeDrag tubeDrag_;

  TubeGrid* tubes_ = nullptr;
  QButtonGroup paletteGroup_;
  QButtonGroup toolGroup_;
  QButtonGroup playGroup_;
  QTabWidget* tabs_ = nullptr;
  QLabel* currentSceneLabel_ = nullptr;
  QLabel* sceneCountLabel_ = nullptr;
  std::array<QRadioButton*, 3> effectButtons_{};
  QToolButton* playButton_ = nullptr;
  QToolButton* stopButton_ = nullptr;

  std::array<Panel*, kPrograms> programSquares_{};   // Panel164..Panel219
  std::array<Panel*, kAutoPrograms> autoSquares_{};  // Panel220..Panel226
  QGroupBox* autoSettings_ = nullptr;
  UpDown* autoStartSpinner_ = nullptr;
  UpDown* autoEndSpinner_ = nullptr;
  UpDown* autoLoopSpinner_ = nullptr;
  QLabel* autoStartLabel_ = nullptr;
  QLabel* autoEndLabel_ = nullptr;
  QLabel* autoLoopLabel_ = nullptr;
  QLabel* usedScenesLabel_ = nullptr;
  QProgressBar* memoryGauge_ = nullptr;

  ProgrammingWindowSource programmingWindow_;

  // The preview's frames ride the display refresh's 100 ms beat while the model's preview runs:
  // a frame and the refresh that shows its counters then take one wake-up and one repaint
  // instead of two of each. The beat's timer keeps the refresh timer's name, so that a test can
  // wait for its ticks.
  QTimer beat_{this};
};

}  // namespace lumora
