#include "content/level_writer_content.h"

#include "solver/level_writer_scene.h"

namespace content {

platform::GameObject* BuildLevelWriter(const std::string& catalogueText) {
  platform::GameObject* root = platform::CreateGameObject("LevelWriter");
  // Inactive until set up, so that the writer comes to life with its text asset.
  root->SetActive(false);
  auto* component = root->AddComponent<LevelWriterComponent>();
  if (!catalogueText.empty()) component->writer.levelsTextAsset = catalogueText;
  root->SetActive(true);
  return root;
}

}  // namespace content
