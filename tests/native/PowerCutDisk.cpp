#include "tests/native/PowerCutDisk.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace bh::test {

namespace {

constexpr int kRoot = 1;

int Fail(int error) {
  errno = error;
  return -1;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

PowerCutDisk::PowerCutDisk() { nodes_[kRoot].folder = true; }

int PowerCutDisk::find(const std::string& path) const {
  if (path.empty() || path[0] != '/') return -1;
  int node = kRoot;
  for (const auto& part : Split(path)) {
    const Node& n = nodes_.at(node);
    if (!n.folder) return -1;
    const auto it = n.entries.find(part);
    if (it == n.entries.end()) return -1;
    node = it->second;
  }
  return node;
}

int PowerCutDisk::parentOf(const std::string& path, std::string& name) const {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return -1;
  name = path.substr(slash + 1);
  const int parent = find(slash == 0 ? "/" : path.substr(0, slash));
  return parent >= 0 && nodes_.at(parent).folder && !name.empty() ? parent : -1;
}

void PowerCutDisk::makeFolder(const std::string& path) {
  std::string name;
  const int parent = parentOf(path, name);
  const int id = nextNode_++;
  nodes_[id].folder = true;
  nodes_[parent].entries[name] = id;
  nodes_[parent].durableEntries[name] = id;
}

void PowerCutDisk::putFile(const std::string& path, const std::string& bytes) {
  std::string name;
  const int parent = parentOf(path, name);
  const int id = nextNode_++;
  nodes_[id].data = nodes_[id].durableData = bytes;
  nodes_[parent].entries[name] = id;
  nodes_[parent].durableEntries[name] = id;
}

std::optional<std::string> PowerCutDisk::file(const std::string& path) const {
  const int node = find(path);
  if (node < 0 || nodes_.at(node).folder) return std::nullopt;
  return nodes_.at(node).data;
}

std::vector<std::string> PowerCutDisk::names(const std::string& folder) const {
  std::vector<std::string> out;
  for (const auto& entry : nodes_.at(find(folder)).entries) out.push_back(entry.first);
  return out;
}

void PowerCutDisk::cutAfter(int calls) { changesLeft_ = calls; }

void PowerCutDisk::powerCut() {
  for (auto& [id, node] : nodes_) {
    node.data = node.durableData;
    node.entries = node.durableEntries;
  }
  fds_.clear();
  changesLeft_ = -1;
  out_ = false;
}

bool PowerCutDisk::change() {
  if (!out_ && changesLeft_ == 0) out_ = true;
  if (out_) {
    errno = EIO;
    return false;
  }
  if (changesLeft_ > 0) --changesLeft_;
  return true;
}

PowerCutDisk::Node* PowerCutDisk::openNode(int fd) {
  const auto it = fds_.find(fd);
  return it == fds_.end() ? nullptr : &nodes_.at(it->second.node);
}

int PowerCutDisk::open(const char* path, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0) {
    if (!change()) return -1;
    std::string name;
    const int parent = parentOf(path, name);
    if (parent < 0) return Fail(ENOENT);
    if (nodes_[parent].entries.count(name) != 0) {
      if ((flags & O_EXCL) != 0) return Fail(EEXIST);
    } else {
      const int id = nextNode_++;
      nodes_[id].mode = mode & 0777;
      nodes_[parent].entries[name] = id;
    }
  }
  if (out_) return Fail(EIO);
  const int node = find(path);
  if (node < 0) return Fail(ENOENT);
  if ((flags & O_DIRECTORY) != 0 && !nodes_[node].folder) return Fail(ENOTDIR);
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  if (writes && nodes_[node].folder) return Fail(EISDIR);
  fds_[nextFd_] = Open{node, writes};
  return nextFd_++;
}

int PowerCutDisk::close(int fd) {
  if (fds_.erase(fd) == 0) return Fail(EBADF);
  return change() ? 0 : -1;
}

ssize_t PowerCutDisk::write(int fd, const void* data, size_t count) {
  Node* node = openNode(fd);
  if (node == nullptr || !fds_[fd].writes) return Fail(EBADF);
  if (!change()) return -1;
  node->data.append(static_cast<const char*>(data), count);
  return static_cast<ssize_t>(count);
}

ssize_t PowerCutDisk::pread(int fd, void* data, size_t count, off_t offset) {
  Node* node = openNode(fd);
  if (node == nullptr) return Fail(EBADF);
  if (out_) return Fail(EIO);
  if (node->folder) return Fail(EISDIR);
  const auto at = static_cast<size_t>(offset);
  if (at >= node->data.size()) return 0;
  const size_t n = std::min(count, node->data.size() - at);
  std::memcpy(data, node->data.data() + at, n);
  return static_cast<ssize_t>(n);
}

int PowerCutDisk::fstat(int fd, struct stat* st) {
  Node* node = openNode(fd);
  if (node == nullptr) return Fail(EBADF);
  *st = {};
  st->st_mode = (node->folder ? S_IFDIR : S_IFREG) | node->mode;
  st->st_size = static_cast<off_t>(node->data.size());
  st->st_uid = kUser;
  return 0;
}

int PowerCutDisk::fchmod(int fd, mode_t mode) {
  Node* node = openNode(fd);
  if (node == nullptr) return Fail(EBADF);
  if (!change()) return -1;
  node->mode = mode & 07777;
  return 0;
}

int PowerCutDisk::fsync(int fd) {
  Node* node = openNode(fd);
  if (node == nullptr) return Fail(EBADF);
  if (!change()) return -1;
  if (node->folder) {
    node->durableEntries = node->entries;
  } else {
    node->durableData = node->data;
  }
  return 0;
}

int PowerCutDisk::stat(const char* path, struct stat* st) {
  const int node = find(path);
  if (node < 0) return Fail(ENOENT);
  *st = {};
  st->st_mode = (nodes_[node].folder ? S_IFDIR : S_IFREG) | nodes_[node].mode;
  st->st_size = static_cast<off_t>(nodes_[node].data.size());
  st->st_uid = kUser;
  return 0;
}

int PowerCutDisk::readlink(const char* path, std::string&) {
  return Fail(find(path) < 0 ? ENOENT : EINVAL);
}

int PowerCutDisk::accessWrite(const char* path) { return find(path) < 0 ? Fail(ENOENT) : 0; }

int PowerCutDisk::rename(const char* from, const char* to) {
  if (!change()) return -1;
  std::string fromName, toName;
  const int fromParent = parentOf(from, fromName), toParent = parentOf(to, toName);
  if (fromParent < 0 || toParent < 0 || nodes_[fromParent].entries.count(fromName) == 0)
    return Fail(ENOENT);
  const int node = nodes_[fromParent].entries[fromName];
  const auto old = nodes_[toParent].entries.find(toName);
  if (old != nodes_[toParent].entries.end() && nodes_[old->second].folder) return Fail(EISDIR);
  nodes_[fromParent].entries.erase(fromName);
  nodes_[toParent].entries[toName] = node;
  return 0;
}

int PowerCutDisk::unlink(const char* path) {
  if (!change()) return -1;
  std::string name;
  const int parent = parentOf(path, name);
  if (parent < 0 || nodes_[parent].entries.count(name) == 0) return Fail(ENOENT);
  if (nodes_[nodes_[parent].entries[name]].folder) return Fail(EISDIR);
  nodes_[parent].entries.erase(name);
  return 0;
}

int PowerCutDisk::listFolder(int fd, std::vector<std::string>& names) {
  Node* node = openNode(fd);
  if (node == nullptr) return Fail(EBADF);
  if (!node->folder) return Fail(ENOTDIR);
  names.clear();
  for (const auto& entry : node->entries) names.push_back(entry.first);
  return 0;
}

int PowerCutDisk::fstatat(int dirFd, const char* name, struct stat* st, int) {
  Node* folder = openNode(dirFd);
  if (folder == nullptr || !folder->folder) return Fail(EBADF);
  const auto it = folder->entries.find(name);
  if (it == folder->entries.end()) return Fail(ENOENT);
  const Node& node = nodes_.at(it->second);
  *st = {};
  st->st_mode = (node.folder ? S_IFDIR : S_IFREG) | node.mode;
  st->st_size = static_cast<off_t>(node.data.size());
  st->st_uid = kUser;
  return 0;
}

int PowerCutDisk::unlinkat(int dirFd, const char* name, int) {
  Node* folder = openNode(dirFd);
  if (folder == nullptr || !folder->folder) return Fail(EBADF);
  if (!change()) return -1;
  const auto it = folder->entries.find(name);
  if (it == folder->entries.end()) return Fail(ENOENT);
  if (nodes_.at(it->second).folder) return Fail(EISDIR);
  folder->entries.erase(it);
  return 0;
}

}  // namespace bh::test
