// The profile records with the runtime's binary formatter, to check our profile file against an
// independent implementation of the format. Compiled as Assembly-CSharp (the library name the
// profile file records); the membership snapshot likewise. Usage:
//   dump <profile> <text out>        read a profile, print every field
//   roundtrip <profile> <profile out> read a profile and write it again
//   write <profile out> <text out>   write the profile built below, print it
//   vipdump, viproundtrip, vipwrite  the same for a membership snapshot
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum ShapeType {
  CIRCLE, SQUARE, DONOUT, HALLOW_HEXA, HALLOW_SQUARE, HALLOW_TRIANGLE, HEXA, STAR, TRIANGLE,
  CIRCLE_LINES, SQUARE_LINES, DONOUT_LINES, HALLOW_HEXA_LINES, HALLOW_SQUARE_LINES,
  HALLOW_TRIANGLE_LINES, HEXA_LINES, STAR_LINES, TRIANGLE_LINES,
  CIRCLE_SPIRAL, SQUARE_SPIRAL, DONOUT_SPIRAL, HALLOW_HEXA_SPIRAL, HALLOW_SQUARE_SPIRAL,
  HALLOW_TRIANGLE_SPIRAL, HEXA_SPIRAL, STAR_SPIRAL, TRIANGLE_SPIRAL,
  CIRCLE_DOTS, SQUARE_DOTS, DONOUT_DOTS, HALLOW_HEXA_DOTS, HALLOW_SQUARE_DOTS,
  HALLOW_TRIANGLE_DOTS, HEXA_DOTS, STAR_DOTS, TRIANGLE_DOTS,
}

public enum BackgroundType { BG1, BG2, BG3, BG4, BG5, BG6, BG7, BG8, BG9, BG10, BG11, BG12, BG13, BG14, BG15, BG16, BG17, BG18 }

[Serializable] public class ItemSkin { public string name; public bool isLocked; public ShapeType type; }
[Serializable] public class Backgorund { public string name; public bool isLocked; public BackgroundType type; }

[Serializable] public class Currency {
  public enum CurrencyType { gems, keys, spins }
  public string name;
  public CurrencyType type;
  public int maxCount;
  private int count;
  public int Count { get { return count; } set { count = value > maxCount ? maxCount : (value < 0 ? 0 : value); } }
  public Currency(string name, CurrencyType type, int maxCount, int count) { this.name = name; this.type = type; this.maxCount = maxCount; Count = count; }
}

[Serializable] public class Booster {
  public enum BoostersType { skipelevel, undo, hint, addTube }
  public string name;
  public BoostersType type;
  public int maxCount;
  public bool isUnlimited;
  private int count;
  public int Count { get { return count; } set { count = value > maxCount ? maxCount : value; } }
  public Booster(string name, BoostersType type, int maxCount, int count, bool isUnlimited) { this.name = name; this.type = type; this.maxCount = maxCount; this.isUnlimited = isUnlimited; Count = count; }
}

[Serializable] public class Commodities { public List<ItemSkin> skins = new List<ItemSkin>(); public List<Backgorund> backgrounds = new List<Backgorund>(); }
[Serializable] public class GameEconomy { public List<Currency> currencies = new List<Currency>(); public Commodities commodities = new Commodities(); public List<Booster> boosters = new List<Booster>(); }
[Serializable] public class VIPUnsub { public List<ItemSkin> skinBeforeSubscribe = new List<ItemSkin>(); public List<Backgorund> backgroundBeforeSubscribe = new List<Backgorund>(); }
[Serializable] public class PlayerInfo { public ItemSkin activeItemSkin; public Backgorund activeBackGround; public GameEconomy economy = new GameEconomy(); }

public static class ProfileCheck {
  static int Bit(bool b) { return b ? 1 : 0; }

  static string Text(PlayerInfo p) {
    var s = new StringBuilder();
    var skins = p.economy.commodities.skins;
    var backgrounds = p.economy.commodities.backgrounds;
    if (p.activeItemSkin == null) s.Append("active skin|null\n");
    else s.AppendFormat("active skin|{0}|{1}|{2}|entry {3}\n", p.activeItemSkin.name, Bit(p.activeItemSkin.isLocked), p.activeItemSkin.type,
                        skins.FindIndex(x => Object.ReferenceEquals(x, p.activeItemSkin)));
    if (p.activeBackGround == null) s.Append("active background|null\n");
    else s.AppendFormat("active background|{0}|{1}|{2}|entry {3}\n", p.activeBackGround.name, Bit(p.activeBackGround.isLocked), p.activeBackGround.type,
                        backgrounds.FindIndex(x => Object.ReferenceEquals(x, p.activeBackGround)));
    foreach (var c in p.economy.currencies) s.AppendFormat("currency|{0}|{1}|{2}|{3}\n", c.name, c.type, c.maxCount, c.Count);
    foreach (var b in p.economy.boosters) s.AppendFormat("booster|{0}|{1}|{2}|{3}|{4}\n", b.name, b.type, b.maxCount, Bit(b.isUnlimited), b.Count);
    foreach (var k in skins) s.AppendFormat("skin|{0}|{1}|{2}\n", k.name, Bit(k.isLocked), k.type);
    foreach (var g in backgrounds) s.AppendFormat("background|{0}|{1}|{2}\n", g.name, Bit(g.isLocked), g.type);
    return s.ToString();
  }

  static string VipText(VIPUnsub v) {
    var s = new StringBuilder();
    foreach (var k in v.skinBeforeSubscribe) s.AppendFormat("skin|{0}|{1}|{2}\n", k.name, Bit(k.isLocked), k.type);
    foreach (var g in v.backgroundBeforeSubscribe) s.AppendFormat("background|{0}|{1}|{2}\n", g.name, Bit(g.isLocked), g.type);
    return s.ToString();
  }

  static T Read<T>(string path) {
    using (var f = File.OpenRead(path)) return (T)new BinaryFormatter().Deserialize(f);
  }
  static PlayerInfo Read(string path) { return Read<PlayerInfo>(path); }

  static void Write(string path, object p) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, p);
  }

  static void WriteText(string path, string text) { File.WriteAllText(path, text, new UTF8Encoding(false)); }

  // Every feature of the file at once: a shared active skin, a separate active background that
  // shares its name with a list entry, a text written twice, non-ASCII text, an unlimited booster,
  // a negative booster stock, lists with empty slots.
  static PlayerInfo Built() {
    var p = new PlayerInfo();
    var e = p.economy;
    e.currencies.Add(new Currency("Gems \u2726", Currency.CurrencyType.gems, 99999, 4321));
    e.currencies.Add(new Currency("Keys", Currency.CurrencyType.keys, 3, 2));
    e.currencies.Add(new Currency("Spins", Currency.CurrencyType.spins, 99, 0));
    e.boosters.Add(new Booster("Skip Level", Booster.BoostersType.skipelevel, 999, 7, false));
    e.boosters.Add(new Booster("Undo", Booster.BoostersType.undo, 999, -1, false));
    e.boosters.Add(new Booster("Hint", Booster.BoostersType.hint, 50, 50, true));
    e.boosters.Add(new Booster("Add Tube", Booster.BoostersType.addTube, 999, 0, false));
    for (int i = 0; i < 36; ++i) {
      var t = (ShapeType)i;
      e.commodities.skins.Add(new ItemSkin { name = (i == 1 || i == 2) ? "Classic" : t.ToString(), isLocked = i % 3 != 0, type = t });
    }
    for (int i = 0; i < 18; ++i) {
      e.commodities.backgrounds.Add(new Backgorund { name = "BG" + (i + 1), isLocked = i > 4, type = (BackgroundType)i });
    }
    e.commodities.skins[10].isLocked = false;
    p.activeItemSkin = e.commodities.skins[10];
    var third = e.commodities.backgrounds[2];
    p.activeBackGround = new Backgorund { name = third.name, isLocked = false, type = third.type };
    return p;
  }

  // A snapshot as a membership takes it: every skin and background, some locked.
  static VIPUnsub VipBuilt() {
    var v = new VIPUnsub();
    for (int i = 0; i < 36; ++i) v.skinBeforeSubscribe.Add(new ItemSkin { name = ((ShapeType)i).ToString(), isLocked = i % 4 != 0, type = (ShapeType)i });
    for (int i = 0; i < 18; ++i) v.backgroundBeforeSubscribe.Add(new Backgorund { name = "BG" + (i + 1), isLocked = i > 2, type = (BackgroundType)i });
    return v;
  }

  public static int Main(string[] args) {
    if (args.Length == 3 && args[0] == "dump") {
      WriteText(args[2], Text(Read(args[1])));
    } else if (args.Length == 3 && args[0] == "roundtrip") {
      Write(args[2], Read(args[1]));
    } else if (args.Length == 3 && args[0] == "write") {
      var p = Built();
      Write(args[1], p);
      WriteText(args[2], Text(p));
    } else if (args.Length == 3 && args[0] == "vipdump") {
      WriteText(args[2], VipText(Read<VIPUnsub>(args[1])));
    } else if (args.Length == 3 && args[0] == "viproundtrip") {
      Write(args[2], Read<VIPUnsub>(args[1]));
    } else if (args.Length == 3 && args[0] == "vipwrite") {
      var v = VipBuilt();
      Write(args[1], v);
      WriteText(args[2], VipText(v));
    } else {
      Console.Error.WriteLine("usage: [vip]dump|[vip]roundtrip|[vip]write <in/out> <out>");
      return 2;
    }
    return 0;
  }
}
