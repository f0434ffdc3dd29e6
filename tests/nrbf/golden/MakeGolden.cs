// Writes the golden streams of the MS-NRBF tests with the runtime's own binary formatter.
// Build and run (from this folder):
//   mcs -out:Assembly-CSharp.exe MakeGolden.cs && mono Assembly-CSharp.exe . && rm Assembly-CSharp.exe
// The assembly must be named Assembly-CSharp: the streams record that library name.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public enum Shade { Light, Dark, Deep }

[Serializable] public class Note { public string title; public string body; public int stars; }
[Serializable] public class Pair { public Shade first; public bool flag; public Shade second; }
[Serializable] public class Item { public string label; public Shade shade; }
[Serializable] public class Holder { public List<Item> items; public List<Item> none; public List<Item> alsoNone; }

public static class MakeGolden {
  static void Write(string dir, string name, object graph) {
    using (var f = File.Create(Path.Combine(dir, name))) new BinaryFormatter().Serialize(f, graph);
  }

  public static void Main(string[] args) {
    string dir = args.Length > 0 ? args[0] : ".";
    string title = "Twice \u2713";
    Write(dir, "string_twice.bin", new Note { title = title, body = title, stars = 3 });
    Write(dir, "enum_twice.bin", new Pair { first = Shade.Dark, flag = true, second = Shade.Deep });
    var h = new Holder { items = new List<Item>(), none = new List<Item>(), alsoNone = new List<Item>() };
    string[] labels = { "a", "b", "c", "d", "e" };
    for (int i = 0; i < labels.Length; ++i) h.items.Add(new Item { label = labels[i], shade = (Shade)(i % 3) });
    Write(dir, "list_capacity.bin", h);
  }
}
